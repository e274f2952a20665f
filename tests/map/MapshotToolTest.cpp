/*
 * Runs the mapshot program as a separate process and judges it by its exit code, its printed text
 * and the files it writes. Each test builds a command line for RunTool, with temporary folders
 * holding the input and the results. The label test goes further: it has the program write its
 * labels as CSV, reads them back with ReadLabels and compares the rectangles pair by pair, for a
 * current and an expired database.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "support/TempFolder.h"
#include "support/ToolRun.h"
#include "terrain/MapWriter.h"

namespace kestra {
namespace {

struct Result {
  // Neither 0 nor 2, so a Result that no run has filled passes neither for success nor for a usage
  // error.
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// The arguments travel as one string, so callers put single quotes around paths to keep each one a
// single argument.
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
  // Points are longitude, then latitude, and the first is repeated to close the ring. The square
  // fills the whole region, so the page centred on 41.5 -73.5 lies over land.
  land.rings = {{{-74, 41}, {-73, 41}, {-73, 42}, {-74, 42}, {-74, 41}}};
  sheet.features.push_back(land);
  sheet.gridColumns = 1;
  sheet.gridRows = 1;
  // One value for the single grid cell set above.
  sheet.maxElevation = {0};
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("region.map"), sheet, error)) << error;
  const std::string picture = folder.File("page.png");

  Result r = RunTool("'" + picture + "' --folders '" + folder.Path() +
                     "' --centre 41.5 -73.5 --range 10 --track 37 --size 320x240 --repeat 3");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // file_size throws when the file does not exist, so a missing picture fails the test just as an
  // empty one does.
  EXPECT_TRUE(std::filesystem::file_size(picture) > 0);
  // Only the wording is fixed; any figure is accepted, so a slow machine does not fail the test.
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
  // A folder without maps is reported in the output but is not an error, so the exit code stays 0.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("no base-map files in " + empty.Path()), std::string::npos) << r.output;
}

// A label's rectangle in page pixels. The checks treat x1 and y1 as one past the box: x1 may equal
// the page width of 1280, and a box ending at 50 does not overlap one starting at 50.
struct Box {
  std::string text, kind;
  int x0, y0, x1, y1;
};

// The label list kestra-mapshot writes: text,kind,x0,y0,x1,y1.
std::vector<Box> ReadLabels(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  // A file that could not be opened leaves the line empty and fails here; the function then
  // returns an empty list.
  EXPECT_EQ(line, "text,kind,x0,y0,x1,y1");
  std::vector<Box> boxes;
  while (std::getline(in, line)) {
    // The text may be quoted; the five fields after it never are.
    std::vector<std::string> fields;
    size_t end = line.size();
    // Cuts fields off from the right, because quoted text may hold commas itself. For
    // "A,B",fix,1,2,3,4 the loop takes 4, 3, 2, 1 and fix, each put in front of the last, and end
    // stops at the comma after the text, which keeps its quotes.
    for (int i = 0; i < 5; ++i) {
      size_t comma = line.rfind(',', end - 1);
      fields.insert(fields.begin(), line.substr(comma + 1, end - comma - 1));
      end = comma;
    }
    boxes.push_back({line.substr(0, end), fields[0], std::stoi(fields[1]), std::stoi(fields[2]), std::stoi(fields[3]),
                     std::stoi(fields[4])});
  }
  return boxes;
}

// The demo region (built beside the programs) with its database as built, current, and dated
// a year back, expired: no two labels overlap at the pilot's ranges, north-up and turned 40
// degrees, and the page's declutter is the same whether the data is current or not.
TEST(MapshotTool, NoTwoLabelsOverlapOverTheDemoRegion) {
  test::TempFolder expired;
  for (const char* file : {"kestra-demo.map", "kestra-demo.elv"})
    std::filesystem::copy_file(std::string(KESTRA_DEMO_FOLDER) + "/" + file, expired.File(file));
  // Only the database is built anew; the map and elevation files beside it are plain copies of the
  // demo region's.
  test::ToolRun db = test::RunProgram(KESTRA_DB_TOOL,
                                      "import --out '" + expired.File("kestra-demo.ng2") +
                                          "' --bbox -76.5 -72 39.5 42 --default 41.067 -73.708 --date 20250101"
                                          " --ourairports '" KESTRA_SOURCE_DIR "/data/demo-region/ourairports'",
                                      true);
  ASSERT_EQ(db.exitCode, 0) << db.out;
  test::TempFolder out;
  for (int range : {5, 25, 65, 100}) {
    for (int track : {0, 40}) {
      // Slot 0 holds the expired run's label count and slot 1 the current run's, compared once
      // both are done.
      size_t counts[2] = {0, 0};
      for (int current = 0; current < 2; ++current) {
        SCOPED_TRACE(std::to_string(range) + " nm, track " + std::to_string(track) + (current ? ", current" : ", expired"));
        const std::string folder = current ? std::string(KESTRA_DEMO_FOLDER) : expired.Path();
        const std::string csv = out.File("labels.csv");
        Result r = RunTool("'" + out.File("page.png") + "' --folders '" + folder + "' --centre 41.067 -73.708 --range " +
                           std::to_string(range) + " --track " + std::to_string(track) +
                           " --size 1280x800 --labels '" + csv + "'");
        // Every run writes the same labels.csv, so a failed run must stop here, before an earlier
        // run's list is read as its own.
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::vector<Box> boxes = ReadLabels(csv);
        counts[current] = boxes.size();
        // Without a minimum, an empty list would pass all the checks below. The 5 nm page covers
        // little ground, so one label is enough there.
        EXPECT_GE(boxes.size(), range == 5 ? 1u : 10u);
        for (size_t i = 0; i < boxes.size(); ++i) {
          const Box& a = boxes[i];
          EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= 1280 && a.y1 <= 800 && a.x0 < a.x1 && a.y0 < a.y1) << a.text;
          for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            // Two boxes overlap only when they do so in both x and y. Starting j at i + 1 tests
            // each pair once.
            EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << a.text << " on " << b.text;
          }
        }
      }
      EXPECT_EQ(counts[0], counts[1]) << range << " nm, track " << track << ": the same labels whatever the data's date";
    }
  }
}

TEST(MapshotTool, WrongArgumentsAreUsageErrors) {
  // Among the cases are an empty command line, a missing centre, a latitude beyond 90 degrees, a
  // zero width and an unknown option.
  for (const char* args : {"", "/tmp/x.png --folders /tmp", "/tmp/x.png --repeat 3", "/tmp/x.png --centre 95 0 --folders /tmp",
                           "/tmp/x.png --size 0x10", "/tmp/x.png --bogus"}) {
    Result r = RunTool(args);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("usage: kestra-mapshot"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace kestra
