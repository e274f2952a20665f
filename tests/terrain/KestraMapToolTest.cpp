/*
 * Runs the map tool as a separate program and judges it by its exit code and the text it prints.
 * The fixture writes a small sheet, ny.map with its ny.elv, into a temporary folder before each
 * test; the tests then put that path or folder on a command line and look for phrases in the
 * output. Matching phrases leaves the rest of the report free to change.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "support/TempFolder.h"
#include "support/ToolRun.h"
#include "terrain/MapFixtures.h"
#include "terrain/MapWriter.h"

namespace kestra {
namespace {

using test::TempFolder;

struct Result {
  int exitCode;
  std::string output;  // stdout and stderr
};

Result RunTool(const std::string& arguments) {
  test::ToolRun run = test::RunProgram(KESTRA_MAP_TOOL, arguments, true);
  return {run.exitCode, run.out};
}

class KestraMapTool : public ::testing::Test {
 protected:
  void SetUp() override {
    MapSheetData sheet;
    sheet.region = {-76.5, -72, 39.5, 42};
    sheet.gridColumns = 5;
    sheet.gridRows = 3;
    // One value per one-degree cell, west to east and then northward from the south-west corner:
    // 4.5 by 2.5 degrees needs 5 by 3 cells. The largest value sits in the last cell, so a result
    // of 1803 shows that the search reached the end of the grid.
    sheet.maxElevation = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1803};
    MapFeatureData road;
    road.featureClass = 2;
    road.rings.resize(1);
    for (int i = 0; i < 9; ++i) road.rings[0].push_back({-75.0 + i * 0.1, 40.0 + (i % 2) * 0.05});
    road.label = "I-78";
    sheet.features.push_back(road);
    sheet.features.push_back(test::Band(-75, 41, -74, 41.5, 1800));
    std::string error;
    ASSERT_TRUE(WriteMapFiles(folder.File("ny.map"), sheet, error)) << error;
  }
  TempFolder folder;
};

TEST_F(KestraMapTool, Info) {
  Result r = RunTool("info '" + folder.File("ny.map") + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Kind: .map, version 4.0.0"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Region: west -76.5000 east -72.0000 south 39.5000 north 42.0000"), std::string::npos);
  EXPECT_NE(r.output.find(" 2 Roads (major)   1 features"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" 4 Elevation       1 features"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ny.elv, grid 5 x 3"), std::string::npos) << r.output;
}

TEST_F(KestraMapTool, FeaturesWithTheirKeptVertices) {
  std::string file = "'" + folder.File("ny.map") + "'";
  // A range of 100 gives class 2 detail level 2, which thins the zigzag road to 4 of its 9
  // vertices. The second run leaves out --range and keeps all 9.
  Result r = RunTool("features " + file + " --class 2 --area -76.5 -72 39.5 42 --scale 8 --range 100");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("detail level 2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("record 0 part 0: 9 vertices, 4 kept  \"I-78\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("maximum elevation 1803 ft"), std::string::npos) << r.output;
  r = RunTool("features " + file + " --class 2 --area -76.5 -72 39.5 42 --scale 8");
  EXPECT_NE(r.output.find("record 0 part 0: 9 vertices, 9 kept"), std::string::npos) << r.output;
}

TEST_F(KestraMapTool, MaxElevationOverTheFolders) {
  // The area lies 1.3 to 1.7 degrees east and 0.1 to 0.9 degrees north of the region's corner, so
  // it stays inside column 1 of row 0, whose value is 200.
  Result r = RunTool("maxelev -75.2 -74.8 39.6 40.4 --folders '" + folder.Path() + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Maximum elevation: 200 ft"), std::string::npos) << r.output;
}

TEST_F(KestraMapTool, ErrorsAndExitCodes) {
  // Exit code 2 stands for a command line that cannot be used, 1 for files that cannot be. No test
  // creates x.map, yet its cases expect 2: the arguments are checked before the file is opened.
  struct Case {
    std::string arguments;
    int exitCode;
    const char* text;
  } cases[] = {
      {"", 2, "Usage:"},
      {"frobnicate", 2, "unknown command"},
      {"info /nonexistent/gone.map", 1, "gone.map: Open error"},
      {"features x.map --class 2 --scale 8", 2, "needs --class, --area and --scale"},
      {"features x.map --class 99 --area 0 1 0 1 --scale 8", 2, "class number"},
      {"maxelev 0 1 north 1", 2, "four numbers"},
      {"maxelev 0 1 0 1 --folders '" + folder.File("empty") + "'", 1, "no usable base-map files"},
  };
  for (const Case& c : cases) {
    Result r = RunTool(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find(c.text), std::string::npos) << c.arguments << "\n" << r.output;
  }
}

}  // namespace
}  // namespace kestra
