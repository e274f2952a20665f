// The kestra-db command line, run in-process on files written by the project's writer.
#include <gtest/gtest.h>

#include <sstream>

#include "DbCommands.h"
#include "Ng2Fixture.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::Deg;

// Each test starts from a new folder holding one small database file written by SetUp. Commands go
// through Run, and the tests then compare the exit code with the text left in out and err.
class KestraDb : public ::testing::Test {
 protected:
  // The expected output further down repeats these values digit for digit, so a change to a record
  // here needs the same change there.
  void SetUp() override {
    NavDbWriter w;
    w.header.date = test::Today();
    w.header.defaultLat = 40.875278;
    w.header.defaultLon = -74.281386;
    AirportRecord jfk = test::Airport("KJFK", Deg(40.639751, -73.778925), "JOHN F KENNEDY INTL", "JFK-ID");
    jfk.elevation = 13;
    AirportDetails details;
    // Only the high end gets a position and a heading. The low end keeps its defaults, which is
    // why the details command is expected to print it as "13R -".
    RunwayRecord r;
    r.highEndIdent = "31L";
    r.lowEndIdent = "13R";
    r.length = 14511;
    r.width = 200;
    r.surface = 3;
    r.highEndPos = Deg(40.65, -73.76);
    r.highEndHeading = 314.0;
    details.runways.push_back(r);
    details.frequencies.push_back(FrequencyRecord{27, "", 119.1});
    w.AddAirport(jfk, &details);
    w.AddNavaid(test::Vor("CRI", Deg(40.612, -73.824), 112.3f, "CANARSIE"));
    w.AddNavaid(test::Fix("MERIT", Deg(41.38, -73.13)));
    w.AddAirway("V23", "CRI MERIT");
    path = dir.Write("usa.ng2", w.Build());
  }

  // Empties both streams first, so a test may run several commands in a row and each check sees
  // just the text of the latest one. The result is the exit code.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return tools::RunKestraDb(args, out, err);
  }

  test::TempFolder dir;
  std::string path;
  std::ostringstream out, err;
};

TEST_F(KestraDb, UsageErrorsExitWithTwo) {
  // The area command takes west, east, south and north, so the 95 is a north bound beyond the
  // pole. The case with "find" and "--kind" is a usage error although "area" accepts that option.
  std::vector<std::vector<std::string>> cases = {
      {},
      {"fly"},
      {"find"},
      {"find", "A", "B"},
      {"area", "1", "2", "3"},
      {"area", "west", "2", "3", "4"},
      {"area", "1", "2", "3", "95"},
      {"find", "KJFK", "--near", "40"},
      {"area", "1", "2", "3", "4", "--kind", "9"},
      {"find", "X", "--kind", "1"},
      {"--file"},
      {"info", "x", "--bogus"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), 2) << ::testing::PrintToString(args);
    EXPECT_NE(err.str().find("Usage: kestra-db"), std::string::npos);
  }
  // Help that was asked for counts as success and goes to out, while the usage text after a
  // mistake goes to err.
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("Usage: kestra-db"), std::string::npos);
}

TEST_F(KestraDb, RuntimeErrorsExitWithOne) {
  EXPECT_EQ(Run({"info", dir.File("missing.ng2")}), 1);
  EXPECT_EQ(err.str(), "kestra-db: " + dir.File("missing.ng2") + ": File Open Error\n");
  dir.Write("bad.ng2", "NavDb5.0 and nothing more, but longer than sixty-four bytes in all....");
  EXPECT_EQ(Run({"--file", dir.File("bad.ng2"), "find", "X"}), 1);
  EXPECT_NE(err.str().find("Incorrect Format...Update!"), std::string::npos);
  // The command line is well formed and the file opens, so an identifier that is absent gives 1
  // and not the 2 of a usage error.
  EXPECT_EQ(Run({"--file", path, "find", "NOPE"}), 1);
  EXPECT_EQ(err.str(), "kestra-db: NOPE: Not found!\n");
  EXPECT_EQ(Run({"--file", path, "airway", "J99"}), 1);
  EXPECT_EQ(Run({"--file", path, "details", "NONE"}), 1);
}

TEST_F(KestraDb, InfoShowsHeaderTablesAndAreas) {
  ASSERT_EQ(Run({"info", path}), 0) << err.str();
  std::string text = out.str();
  // "current" depends on SetUp dating the header with today's date.
  for (const char* line : {"Version: 4.7\n", "Letter: K\n", "Currency: current\n",
                           "Default position: 40.875278 -74.281386\n", "  AptKey (Index): 1 rows\n",
                           "  Runway (Runway): 1 rows\n", "  A_ tiles: 1 areas, 1 rows\n",
                           "Obstacle section: none\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
}

TEST_F(KestraDb, RecordLinesOfFindAreaNameAndDetails) {
  ASSERT_EQ(Run({"--file", path, "find", "KJFK"}), 0) << err.str();
  EXPECT_EQ(out.str(), "a.KJFK airport 40.639751 -73.778925 13ft JOHN F KENNEDY INTL\n");
  // Options may come before or after the command and its arguments.
  ASSERT_EQ(Run({"find", "v.CRI", "--near", "40.6", "-73.8", "--file", path}), 0);
  EXPECT_EQ(out.str(), "v.CRI VOR 40.612000 -73.824000 112.3 CANARSIE\n");
  ASSERT_EQ(Run({"--file", path, "area", "-74", "-73", "40", "42"}), 0);
  // All three lie between -74 and -73, and the lines run from south to north: 40.612, 40.640,
  // 41.38.
  EXPECT_EQ(out.str(),
            "v.CRI VOR 40.612000 -73.824000 112.3 CANARSIE\n"
            "a.KJFK airport 40.639751 -73.778925 13ft JOHN F KENNEDY INTL\n"
            "f.MERIT fix 41.380000 -73.130000 MERIT\n");
  ASSERT_EQ(Run({"--file", path, "area", "-74", "-73", "40", "42", "--kind", "3"}), 0);
  EXPECT_EQ(out.str(), "f.MERIT fix 41.380000 -73.130000 MERIT\n");
  // The start of a name is enough: "CANA" finds CANARSIE.
  ASSERT_EQ(Run({"--file", path, "name", "CANA"}), 0);
  EXPECT_EQ(out.str(), "v.CRI VOR 40.612000 -73.824000 112.3 CANARSIE\n");
  ASSERT_EQ(Run({"--file", path, "airway", "V23"}), 0);
  EXPECT_EQ(out.str(), "CRI MERIT\n");
  ASSERT_EQ(Run({"--file", path, "details", "JFK-ID"}), 0);
  EXPECT_EQ(out.str(),
            "Airport JFK-ID\n"
            "RWY 31L/13R 14511x200ft CONCRETE | 31L 40.650000 -73.760000 hdg 314.0 | 13R -\n"
            "TWR 119.1 MHz TOWER\n");
}

}  // namespace
}  // namespace kestra
