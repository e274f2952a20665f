/*
 * Checks that base map files are found in a folder, opened into a BaseMapSet and reported, both as
 * part of a full database load and through the loader alone. MapFileLoader fills the set it was
 * given by reference, reports progress before each file and adds its lines to the summary and the
 * report. A damaged file is noted and loading goes on, while a false result from the progress sink
 * ends it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "navdb/NavDatabase.h"
#include "navdb/loading/DatabaseLoader.h"
#include "navdb/loading/IcaoLetter.h"
#include "navdb/loading/MapFileLoader.h"
#include "support/TempFolder.h"
#include "terrain/BaseMapSet.h"
#include "terrain/MapWriter.h"

namespace kestra {
namespace {

using ::testing::HasSubstr;

class Steps : public LoadProgressSink {
 public:
  bool Progress(const std::string& text, int, int) override {
    seen.push_back(text);
    // Returning false asks the loader to stop. The default stopAt matches none of the progress
    // texts used here, so loading runs through.
    return text != stopAt;
  }
  void Finish(const std::string& text, int) override { summary = text; }
  std::vector<std::string> seen;
  std::string stopAt = "-";
  std::string summary;
};

MapSheetData Sheet() {
  MapSheetData sheet;
  sheet.region = {-75, -73, 40, 42};
  sheet.gridColumns = 2;
  sheet.gridRows = 2;
  // One elevation for each grid cell: 2 columns times 2 rows makes 4, so this count must follow
  // the grid size.
  sheet.maxElevation.assign(4, 1200);
  return sheet;
}

TEST(MapFileLoader, BaseMapFilesLoadWithTheDatabases) {
  SetIcaoLetter(0);
  test::TempFolder docs;
  std::string error;
  ASSERT_TRUE(WriteMapFiles(docs.File("ny.map"), Sheet(), error)) << error;
  docs.Write("junk.map", "not a map");
  NavDatabase database;
  MapFileLoader maps(database.BaseMap(), docs.Path());
  DatabaseLoader::Options options;
  options.searchPath = docs.Path();
  options.reportPath = docs.File("kestra load status.txt");
  // The options hold a pointer, so maps has to outlive the load.
  options.baseMap = &maps;
  Steps sink;
  std::string summary = DatabaseLoader(database, options).LoadAll('K', sink);

  // The count is read from the database's own set, which shows that the loader filled that one and
  // not a copy.
  EXPECT_EQ(database.BaseMap().FileCount(), 1u);
  EXPECT_THAT(summary, HasSubstr("\nMap-files Loaded: 1\njunk.map: Corrupt or Invalid file"));
  EXPECT_EQ(sink.summary, summary);
  EXPECT_THAT(sink.seen, ::testing::IsSupersetOf({"Map file junk.map", "Map file ny.map"}));
  std::string report = docs.Read("kestra load status.txt");
  EXPECT_THAT(report, HasSubstr(docs.File("ny.map") + "\r\n\tVersion: 4.0.0\r\n"));
  EXPECT_THAT(report, HasSubstr(docs.File("junk.map") + "\r\n\tjunk.map: Corrupt or Invalid file\r\n"));
}

TEST(MapFileLoader, StoppedLoadingOpensNoMoreMapFiles) {
  test::TempFolder docs;
  std::string error;
  ASSERT_TRUE(WriteMapFiles(docs.File("a.map"), Sheet(), error)) << error;
  ASSERT_TRUE(WriteMapFiles(docs.File("b.map"), Sheet(), error)) << error;
  BaseMapSet set;
  MapFileLoader maps(set, docs.Path());
  Steps sink;
  // The sink refuses when b.map is announced, after a.map was opened. Progress is asked before the
  // file is opened, so the count stays at 1.
  sink.stopAt = "Map file b.map";
  NullReport report;
  EXPECT_EQ(maps.Load(report, sink), "Map-files Loaded: 1\n");
  EXPECT_EQ(set.FileCount(), 1u);
}

}  // namespace
}  // namespace kestra
