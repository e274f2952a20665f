// kestra-db airspace, run in-process on a file written by the project's writer.
#include <gtest/gtest.h>

#include <sstream>

#include "AirspaceFixtures.h"
#include "DbCommands.h"
#include "navdb/AirspaceRecord.h"

namespace kestra {
namespace {

// Runs the command against a written file and compares its complete output and exit codes. The
// first airspace spans more than one degree both ways, so it also shows that crossing tiles gives
// no repeated lines.
TEST(KestraDbAirspace, ListsEachAirspaceOnceOnOneLine) {
  AirspaceInput b = test::BoxAirspace(1, -74.5, 40.0, -73.0, 41.5, 0xB1);
  b.name = "NEW YORK";
  b.comm = "!NEW YORK";
  b.freqMHz = 125.35;
  b.lower = AirspaceRecord::kSurface;
  b.upper = 7000;
  AirspaceInput moa = test::BoxAirspace(2, -74.2, 40.2, -74.1, 40.3, 0xF2);
  moa.name = "LAKE MOA";
  NavDbWriter w;
  w.AddAirspace(b);
  w.AddAirspace(moa);
  test::TempFolder dir;
  std::string path = dir.Write("a.ng2", w.Build());
  std::ostringstream out, err;
  auto run = [&](std::vector<std::string> args) {
    // The streams are shared by the runs, so they are emptied first and each check sees the text
    // of the latest run.
    out.str(""), err.str("");
    args.insert(args.begin(), {"--file", path});
    return tools::RunKestraDb(args, out, err);
  };

  EXPECT_EQ(run({"airspace", "-74.5", "-73.5", "40", "41"}), 0) << err.str();
  // Line breaks inside the label and information text are printed as a backslash and an n, which
  // keeps a record on one line.
  EXPECT_EQ(out.str(),
            "NEW YORK | TERMINAL CTRL AREA | CLASS-B | SURFACE to 7000 MSL | 70\\nSFC | "
            "APPNEW YORK\\n\\nNEW YORK\\nTERMINAL CTRL AREA\\n\\nCLASS-B\\n\\n125.35\\n\\n"
            "7000 MSL\\n\\nSURFACE\\n\\n\n"
            "LAKE MOA | SUA | MOA | 1500 MSL to 10000 MSL | 100\\n15 | "
            "\\nLAKE MOA\\n\\n10000 MSL\\n\\n1500 MSL\\n\\n\n");

  // Exit code 1 means a valid request that found nothing; 2 means wrong arguments, here a missing
  // limit and one that is not a number.
  EXPECT_EQ(run({"airspace", "10", "11", "10", "11"}), 1);
  EXPECT_EQ(err.str(), "kestra-db: no airspace in the area\n");
  EXPECT_EQ(run({"airspace", "-74", "-73", "40"}), 2);
  EXPECT_EQ(run({"airspace", "-74", "-73", "north", "41"}), 2);
  EXPECT_NE(err.str().find("airspace needs WEST EAST SOUTH NORTH"), std::string::npos);
}

}  // namespace
}  // namespace kestra
