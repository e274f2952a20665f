// The two import commands as pilots run them: exit codes, what they print, what they write.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "DbCommands.h"
#include "platform/AtomicFile.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

namespace kestra {
namespace {

const std::string kData = std::string(KESTRA_TEST_DATA) + "/import/";

// What one command run left behind. Runs started through Map leave err empty, so tests of that
// tool look for error texts in out.
struct Result {
  int exitCode;
  std::string out, err;
};

// Calls the command function inside the test process with string streams, so output and errors
// arrive separately and nothing is launched.
Result Db(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = tools::RunKestraDb(args, out, err);
  return {code, out.str(), err.str()};
}

// Starts the built program as a process of its own. The arguments are one string, so a path with a
// space in it could be split; the callers put file names in unquoted.
Result Map(const std::string& arguments) {
  test::ToolRun run = test::RunProgram(KESTRA_MAP_TOOL, arguments, true);
  return {run.exitCode, run.out, {}};
}

TEST(KestraDbImport, UsageAndInputErrorsWriteNothing) {
  test::TempFolder folder;
  std::string out = folder.File("x.ng2");
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Code 2 stands for arguments that cannot be used, code 1 for well-formed arguments whose input
  // is absent. The box is given as west, east, south, north, so "-74 -73 42 41" fails because its
  // south edge lies above its north edge. The default position fails on latitude 95, which is
  // beyond the pole.
  const Case cases[] = {
      {{"import", "--ourairports", kData + "ourairports"}, 2},
      {{"import", "--out", out}, 2},
      {{"import", "--out", out, "--bbox", "-74", "-73", "42", "41", "--ourairports", kData}, 2},
      {{"import", "--out", out, "--default", "95", "0", "--ourairports", kData}, 2},
      {{"import", "--out", out, "--colour", "red"}, 2},
      {{"import", "--out", out, "--ourairports", folder.File("none")}, 1},
      {{"import", "--out", out, "--openair", folder.File("none.txt")}, 1},
  };
  for (const Case& c : cases) {
    Result r = Db(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.args.back() << r.err;
    EXPECT_FALSE(r.err.empty());
    // The cases share one output path, so a file left by an early case would also fail the cases
    // after it.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(KestraDbImport, WritesADatabaseTheQueriesAgreeWith) {
  test::TempFolder folder;
  std::string openAir = folder.File("air.txt");
  // The second airspace is broken on purpose. Its bad DP record is the ninth line of the file,
  // which is the number the message below must carry, and only the first airspace is left to be
  // counted.
  ASSERT_TRUE(WriteFileAtomically(openAir,
                                  "AC D\nAN HPN\nAL SFC\nAH 2500 MSL\nV X=41:04:00 N 073:42:30 W\nDC 4.4\n"
                                  "AC D\nAN BROKEN\nDP 41 N\n"));
  std::string out = folder.File("region.ng2");
  Result r = Db({"import", "--out", out, "--bbox", "-76.5", "-72", "39.5", "42", "--default", "41.067", "-73.7076",
                 "--date", "20260822", "--ourairports", kData + "ourairports", "--openair", openAir});
  // A skipped airspace is reported but does not fail the import, so the exit code stays 0.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(openAir + ":9: Point \"41 N\" not understood; airspace skipped."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("airports 3, navaids and fixes 2, airspaces 1"), std::string::npos) << r.out;

  Result find = Db({"--file", out, "find", "KHPN"});
  ASSERT_EQ(find.exitCode, 0) << find.err;
  EXPECT_NE(find.out.find("a.KHPN airport 41.067001 -73.707603 439ft"), std::string::npos) << find.out;
  Result details = Db({"--file", out, "details", "KHPN"});
  ASSERT_EQ(details.exitCode, 0) << details.err;
  EXPECT_NE(details.out.find("11 41.067101 -73.715797 hdg 115.3 398ft"), std::string::npos) << details.out;
  EXPECT_NE(details.out.find("TWR 118.575 MHz"), std::string::npos) << details.out;
  Result info = Db({"--file", out, "info", out});
  EXPECT_NE(info.out.find("Default position: 41.067000 -73.707600"), std::string::npos) << info.out;
}

TEST(KestraDbImport, FixesAndAirwaysJoinTheImportedRecordsWithinTheRegion) {
  test::TempFolder folder;
  std::string fixes = folder.File("fixes.NDB");
  // MERIT at 41:22, -73:08 lies inside the box given below, FARAW at 10:00, 10:00 lies outside it,
  // and the third line is no record at all.
  ASSERT_TRUE(WriteFileAtomically(fixes, "MERIT!Merit!!FIX!41:22!-73:08!!\nFARAW!Far!!FIX!10:00!10:00!!\nbad\n"));
  std::string airways = folder.File("airways.txt");
  // An airway of two points gives one section, and V9 names no points and so gives none. CMK is
  // not in the fixes file, so the section can only be made if airways are joined after the other
  // sources are read.
  ASSERT_TRUE(WriteFileAtomically(airways, "V123 CMK MERIT\nV9\n"));
  std::string out = folder.File("region.ng2");
  Result r = Db({"import", "--out", out, "--bbox", "-76.5", "-72", "39.5", "42", "--ourairports", kData + "ourairports",
                 "--fixes", fixes, "--airways", airways});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Line 3: ERROR"), std::string::npos) << r.out;
  // The same airport data and box give 2 without a fixes file, as the test above shows, so MERIT
  // accounts for the third.
  EXPECT_NE(r.out.find("navaids and fixes 3"), std::string::npos) << r.out;  // FARAW lies outside
  EXPECT_NE(r.out.find("airway sections 1"), std::string::npos) << r.out;
  EXPECT_EQ(Db({"--file", out, "find", "f.MERIT"}).exitCode, 0);
  // A find without a match ends with code 1, which is how the absence of a record is told from its
  // presence here.
  EXPECT_EQ(Db({"--file", out, "find", "f.FARAW"}).exitCode, 1);
}

TEST(KestraMapBuild, UsageErrorsMissingFilesAndAWrittenMap) {
  test::TempFolder folder;
  std::string map = folder.File("region.map");
  // The five usage errors in turn: no box, a .hi.map whose box has edges on half degrees, an
  // unknown file ending, a west edge east of the east edge, and a layer option without its file
  // name.
  EXPECT_EQ(Map("build --out " + map).exitCode, 2);
  EXPECT_EQ(Map("build --out " + folder.File("r.hi.map") + " --bbox -74.5 -73.5 40.5 41.5").exitCode, 2);
  EXPECT_EQ(Map("build --out " + folder.File("r.txt") + " --bbox -74.5 -73.5 40.5 41.5").exitCode, 2);
  EXPECT_EQ(Map("build --out " + map + " --bbox -73 -74 40 41").exitCode, 2);
  EXPECT_EQ(Map("build --out " + map + " --bbox -74.5 -73.5 40.5 41.5 --railroads").exitCode, 2);
  Result missing = Map("build --out " + map + " --bbox -74.5 -73.5 40.5 41.5 --land " + folder.File("no.geojson"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("no.geojson"), std::string::npos);
  // Checked before the good build below, which writes to this same path.
  EXPECT_FALSE(std::filesystem::exists(map));

  Result built = Map("build --out " + map + " --bbox -74.5 -73.5 40.5 41.5 --railroads " + kData +
                     "naturalearth/railroads.geojson --urban " + kData + "naturalearth/urban.geojson --places " + kData +
                     "naturalearth/places.geojson --dem " + kData + "dem/N41W074-excerpt.asc");
  ASSERT_EQ(built.exitCode, 0) << built.out;
  // The highest post is 336 m, or 1102.4 ft, and the maximum is rounded up to 1103 so that it is
  // never below the terrain.
  EXPECT_NE(built.out.find("highest 1103 ft"), std::string::npos) << built.out;
  Result info = Map("info " + map);
  ASSERT_EQ(info.exitCode, 0) << info.out;
  EXPECT_NE(info.out.find("Elevation"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Railroads"), std::string::npos) << info.out;
  // The maximum elevations are listed under a file name of their own, made from the map's name.
  // The region is one degree each way and needs a single grid cell.
  EXPECT_NE(info.out.find("region.elv, grid 1 x 1"), std::string::npos) << info.out;
}

}  // namespace
}  // namespace kestra
