/*
 * Runs the command-line flight tool inside the test process and checks its exit code, its output
 * and the files it leaves behind. Each test gets a fresh temporary folder with a small text
 * database, and some add an airway database before the first run. One helper passes the arguments
 * and clears both streams, so the text read afterwards belongs to the latest run. That text is
 * then split into lines and comma-separated columns, with # lines reporting events between the
 * data rows.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "FlyCommand.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "navdb/FixRecord.h"
#include "navdb/writer/NavDbWriter.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// kestra-fly over a database generated in a temporary program folder.
class KestraFlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three legs: north, east, south, about 18 to 24 nm each.
    dir.Write("program/Route.NDB",
              "WPA\t\t\tFIX\t40.000000\t-74.000000\t\t\r\n"
              "WPB\t\t\tFIX\t40.300000\t-74.000000\t\t\r\n"
              "WPC\t\t\tFIX\t40.300000\t-73.600000\t\t\r\n"
              "WPD\t\t\tFIX\t40.000000\t-73.600000\t\t\r\n"
              "MSK\t\t\tFIX\t54.100000\t27.580000\t\t\r\n");
    dir.Write("documents/.keep", "");
  }
  // The folder overrides outlive the fixture, so they are cleared before the search path is built
  // again. Otherwise later tests in the same process could still search this test's temporary
  // folder.
  void TearDown() override {
    OverrideProgramFolder(std::nullopt);
    OverrideDocumentsFolder(std::nullopt);
    ProcessState::Get().SetDataSearchPath(BuildDataSearchPath());
  }
  int Run(std::vector<std::string> args) {
    std::vector<std::string> all = {"--program", dir.File("program"), "--documents", dir.File("documents")};
    all.insert(all.end(), args.begin(), args.end());
    out.str("");
    err.str("");
    return tools::RunKestraFly(all, out, err);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    std::stringstream in(row);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    // getline yields no field after a closing comma: "a,b," gives a and b, and this line adds the
    // empty third one. Without it a row with a blank last column would fail the 13-column checks.
    if (!row.empty() && row.back() == ',') fields.push_back("");
    return fields;
  }

  test::TempFolder dir;
  std::ostringstream out, err;
};

TEST_F(KestraFlyTest, SimulatorFliesTheThreeLegPlanWithAutoSteer) {
  ASSERT_EQ(Run({"--plan-keys", "f.WPA f.WPB f.WPC f.WPD", "--sim", "--start", "39.9", "-74.1", "--speed", "150",
                 "--ticks", "3600"}),
            0)
      << err.str();
  std::map<std::string, int> sequencedTo;
  // The high start value makes the final distance check fail if WPD is never active.
  double closestToLast = 1e9;
  int rows = 0;
  for (const std::string& line : Lines()) {
    if (line.rfind("# sequenced ", 0) == 0) {
      ++sequencedTo[line.substr(line.find("-> ") + 3, 3)];
      continue;
    }
    // rfind with position 0 matches just at the start of the line, so it works as a prefix test.
    // From here on a line must be the column header or a full data row.
    ASSERT_NE(line.rfind("# message", 0), 0u) << line;
    if (line.rfind("tick,", 0) == 0) continue;
    std::vector<std::string> f = Fields(line);
    ASSERT_EQ(f.size(), 13u) << line;
    ++rows;
    if (f[6] == "WPD" && !f[7].empty()) closestToLast = std::min(closestToLast, std::stod(f[7]));
  }
  EXPECT_EQ(rows, 3600);
  EXPECT_EQ(sequencedTo, (std::map<std::string, int>{{"WPA", 1}, {"WPB", 1}, {"WPC", 1}, {"WPD", 1}}))
      << "each waypoint becomes active once";
  EXPECT_LE(closestToLast, 1.0) << "the aircraft reaches the last waypoint";
}

TEST_F(KestraFlyTest, ReplaysARecordingWithADirectTo) {
  // MSK is at latitude 54.100 and the last row at 53.937, so the difference of 0.163 degrees times
  // 60 gives about 9.8 nm, within the margin around 9.7.
  const std::string recording = std::string(KESTRA_TEST_DATA) + "/nmea/ch-4701.nmea";
  ASSERT_EQ(Run({"--nmea", recording, "--direct", "f.MSK", "--obs", "045", "--ticks", "20", "--every", "10"}), 0)
      << err.str();
  std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 3u);
  std::vector<std::string> last = Fields(lines.back());
  ASSERT_EQ(last.size(), 13u) << lines.back();
  EXPECT_EQ(last[0], "20");
  EXPECT_NEAR(std::stod(last[1]), 53.937, 0.001);
  EXPECT_EQ(last[6], "MSK");
  EXPECT_NEAR(std::stod(last[7]), 9.7, 0.3);
  EXPECT_EQ(last[12], "MSK.045");
}

TEST_F(KestraFlyTest, ErrorsAndExitCodes) {
  EXPECT_EQ(Run({"--ticks", "many"}), 2);
  EXPECT_NE(err.str().find("usage: kestra-fly"), std::string::npos);
  EXPECT_EQ(Run({"--obs", "90"}), 2) << "--obs without --direct";
  EXPECT_EQ(Run({"--speed", "100"}), 2) << "--speed without --sim";
  EXPECT_EQ(Run({"--sim", "--nmea", "x"}), 2);
  EXPECT_EQ(Run({"--frobnicate"}), 2);

  EXPECT_EQ(Run({"--plan-keys", "f.WPA f.NOPE", "--sim"}), 1);
  // Comparing the whole output shows that the plan error ends the run before a header or a row is
  // printed.
  EXPECT_EQ(out.str(), "# message Error: NOPE navaid not found!\n");
  EXPECT_EQ(Run({"--direct", "v.NOPE", "--sim", "--ticks", "2"}), 1);
  EXPECT_NE(out.str().find("# message Error: Not found!"), std::string::npos);
  EXPECT_EQ(Run({"--direct", "f.WPA", "--ticks", "2"}), 1) << "no receiver";
  EXPECT_NE(out.str().find("# message Error: No gps signal!"), std::string::npos);
  EXPECT_EQ(Run({"--nmea", dir.File("missing.nmea")}), 1);
}

// Two airways that cross without a common fix: V1 west to east along 40N, V2 from the south
// to the north-east, crossing V1 between W2 and W3.
void WriteCrossingAirways(const std::string& path) {
  // V2 goes from 39.8N at S2 to 40.2N at N1, so it meets 40N halfway, near 73.835W. That lies
  // between W2 at 74.0W and W3 at 73.7W.
  NavDbWriter w;
  w.header.date = 20261201;
  struct { const char* ident; double lat, lon; } fixes[] = {
      {"W1", 40.0, -74.3}, {"W2", 40.0, -74.0}, {"W3", 40.0, -73.7}, {"W4", 40.0, -73.4},
      {"S1", 39.6, -73.9}, {"S2", 39.8, -73.87}, {"N1", 40.2, -73.8}, {"N2", 40.5, -73.75}};
  for (const auto& f : fixes) {
    FixRecord fix;
    fix.SetKey(std::string("f.") + f.ident);
    fix.position = GeoPoint(f.lat * kRadPerDeg, f.lon * kRadPerDeg);
    fix.usage = kUsageLow;
    w.AddNavaid(fix);
  }
  w.AddAirway("V1", "W1 W2 W3 W4");
  w.AddAirway("V2", "S1 S2 N1 N2");
  // ASSERT returns from this helper and not from the calling test, which goes on after the failure
  // is recorded. It also requires the helper to return void.
  ASSERT_TRUE(w.Write(path));
}

TEST_F(KestraFlyTest, RouteWithCrossingAirwaysIsExpandedAndFlown) {
  WriteCrossingAirways(dir.File("program/airways.ng2"));
  ASSERT_EQ(Run({"--route", "W1 V1 V2 N2", "--sim", "--start", "40.0", "-74.35", "--speed", "300", "--ticks",
                 "1600", "--every", "100", "--save-plan", dir.File("route.fp"), "--track-out",
                 dir.File("route.trk")}),
            0)
      << err.str() << out.str();
  std::vector<std::string> sequenced;
  std::string route;
  for (const std::string& line : Lines()) {
    if (line.rfind("# route ", 0) == 0) route = line.substr(8);
    // The prefix is 12 characters long, so "# sequenced W1 -> W2 at tick 90" is cut down to "W1 ->
    // W2".
    if (line.rfind("# sequenced", 0) == 0) sequenced.push_back(line.substr(12, line.find(" at tick") - 12));
  }
  EXPECT_EQ(route, "W1 W2 F-1 N2");
  EXPECT_EQ(sequenced, (std::vector<std::string>{"- -> W1", "W1 -> W2", "W2 -> F-1", "F-1 -> N2"}));
  std::string plan = dir.Read("route.fp");
  EXPECT_EQ(plan.substr(0, 12), "f.W1\r\nf.W2\r\n");
  EXPECT_NE(plan.find("f.F-1 40.000000 -73."), std::string::npos) << "the crossing fix keeps its position";
  const std::string track = dir.Read("route.trk");
  // With a row printed every 100 ticks, 1600 ticks give about 16 rows, so more than 50 lines show
  // that the track is recorded more densely than it is printed.
  EXPECT_GT(std::count(track.begin(), track.end(), '\n'), 50);
}

TEST_F(KestraFlyTest, RouteAndPlanFileErrors) {
  WriteCrossingAirways(dir.File("program/airways.ng2"));
  EXPECT_EQ(Run({"--route", "V1 W2", "--sim"}), 1);
  EXPECT_NE(out.str().find("No leading fix found for V1 airway!"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"--open-plan", dir.File("missing.fp")}), 1);
  EXPECT_NE(out.str().find("Invalid format!"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"--route", "W1", "--plan-keys", "f.W1"}), 2);
  dir.Write("trip.fp", "f.W1\r\nf.W3\r\n");
  // Opening a plan needs no position source, so this run ends with 0 without --sim or --nmea,
  // while a direct-to without them ends with 1.
  EXPECT_EQ(Run({"--open-plan", dir.File("trip.fp"), "--ticks", "1"}), 0) << err.str();
  EXPECT_NE(out.str().find("# plan W1 W3"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace kestra
