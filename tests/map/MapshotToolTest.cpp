#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "support/TempFolder.h"
#include "support/ToolRun.h"
#include "terrain/MapWriter.h"

namespace kestra {
namespace {

struct Result {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

Result RunTool(const std::string& arguments) {
  test::ToolRun run = test::RunProgram(KESTRA_MAPSHOT_TOOL, arguments, true);
  return {run.exitCode, run.out};
}

TEST(MapshotTool, RealFoldersArePicturedAndTimed) {
  test::TempFolder folder;
  MapSheetData sheet;
  sheet.region = {-74, -73, 41, 42};
  MapFeatureData land;
  land.featureClass = 14;
  land.rings = {{{-74, 41}, {-73, 41}, {-73, 42}, {-74, 42}, {-74, 41}}};
  sheet.features.push_back(land);
  sheet.gridColumns = 1;
  sheet.gridRows = 1;
  sheet.maxElevation = {0};
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("region.map"), sheet, error)) << error;
  const std::string picture = folder.File("page.png");

  Result r = RunTool("'" + picture + "' --folders '" + folder.Path() +
                     "' --centre 41.5 -73.5 --range 10 --track 37 --size 320x240 --repeat 3");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::file_size(picture) > 0);
  EXPECT_TRUE(std::regex_search(r.output, std::regex("frame build median [0-9.]+ ms, page render median [0-9.]+ ms\n")))
      << r.output;
  EXPECT_FALSE(std::filesystem::exists(folder.File("kestra load status.txt"))) << "the pilot's report is left alone";
}

TEST(MapshotTool, OnlyTheFoldersGivenAreLoaded) {
  // A folder without a base map draws none, whatever the program's own folders hold (the
  // demo region beside the tool).
  test::TempFolder empty;
  Result r = RunTool("'" + empty.File("page.png") + "' --folders '" + empty.Path() +
                     "' --centre 41.07 -73.71 --range 25 --size 320x240");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("no base-map files in " + empty.Path()), std::string::npos) << r.output;
}

TEST(MapshotTool, WrongArgumentsAreUsageErrors) {
  for (const char* args : {"", "/tmp/x.png --folders /tmp", "/tmp/x.png --repeat 3", "/tmp/x.png --centre 95 0 --folders /tmp",
                           "/tmp/x.png --size 0x10", "/tmp/x.png --bogus"}) {
    Result r = RunTool(args);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("usage: kestra-mapshot"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace kestra
