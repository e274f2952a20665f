/*
 * Checks the tiled high-resolution map format: choosing tiles for an area, reading them on demand,
 * drawing their features and labels, and refusing or tolerating damage. The tests build on one
 * sample map in which four of sixteen tiles hold data, written to a temporary folder and opened
 * directly or through a map set. A bad header or checksum fails the whole file, whereas a bad tile
 * entry costs just that tile.
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "terrain/BaseMapSet.h"
#include "terrain/HiMapFile.h"
#include "terrain/MapFixtures.h"
#include "terrain/MapWriter.h"
#include "terrain/StringReportSink.h"

namespace kestra {
namespace {

using test::RecordingSink;
using test::TempFolder;

void SetU32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// Region 10..12 E, 45..47 N: 8 tile columns by 2 rows. Tiles with a lake each.
HiMapData Sample() {
  HiMapData data;
  data.west = 10;
  data.east = 12;
  data.south = 45;
  data.north = 47;
  // Tiles are numbered row * 8 + column, so these four are 0, 3, 12 and 15.
  for (auto [column, row] : {std::pair{0, 0}, {3, 0}, {4, 1}, {7, 1}}) {
    MapSheetData tile;
    double west = 10 + column * 0.25;
    double south = 45 + row;
    tile.features.push_back(test::Area(8, west + 0.05, south + 0.1, west + 0.2, south + 0.3,
                                       "Tile " + std::to_string(column) + "," + std::to_string(row)));
    // The last field is true for odd columns, which puts Town 3 and Town 7 in the block that
    // drawing flag 8 selects.
    tile.points = {{"Town " + std::to_string(column), south + 0.5, west + 0.1, column % 2 == 1}};
    tile.gridColumns = 1;
    tile.gridRows = 1;
    // Column and row can be read back from the height: tile 3,0 gives 400 and tile 4,1 gives 501.
    tile.maxElevation = {static_cast<uint16_t>(100 * (column + 1) + row)};
    data.tiles[{column, row}] = tile;
  }
  return data;
}

// Expects the map under the fixed name r.hi.map. Returns null on failure with the reason in error;
// the report text is dropped.
std::unique_ptr<HiMapFile> Open(const TempFolder& folder, std::string& error) {
  auto file = std::make_unique<HiMapFile>(folder.File("r.hi.map"));
  StringReportSink report;
  if (!file->Open(report, error)) return nullptr;
  return file;
}

// Tiles are listed by position, whether or not they hold data. The area 10.6-11.1 E, 45.5-46.5 N
// spans columns 2 to 4 in both rows, giving 2, 3, 4 and 10, 11, 12. An area ending exactly on a
// tile's edge does not bring in the neighbour.
TEST(HiMapFile, TileSelection) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteHiMapFiles(folder.File("r.hi.map"), Sample(), error)) << error;
  auto file = Open(folder, error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->TileColumns(), 8);
  EXPECT_EQ(file->TileRows(), 2);
  struct Case {
    MapArea area;
    std::vector<size_t> tiles;
  } cases[] = {
      {{10.1, 10.2, 45.1, 45.2}, {0}},
      {{10.25, 10.5, 45.0, 46.0}, {1}},              // exactly one tile
      {{10.6, 11.1, 45.5, 46.5}, {2, 3, 4, 10, 11, 12}},
      {{9.0, 10.1, 44.0, 45.1}, {0}},                // reaching in from the south-west
      {{11.9, 13.0, 46.9, 48.0}, {15}},              // and from the north-east
      {{12.5, 13.0, 45.0, 46.0}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(file->TilesFor(c.area), c.tiles) << c.area.west << " " << c.area.south;
}

TEST(HiMapFile, TilesAreReadOnceAndEmptyOnesAreNone) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteHiMapFiles(folder.File("r.hi.map"), Sample(), error)) << error;
  auto file = Open(folder, error);
  ASSERT_TRUE(file);
  // The pointer belongs to the file object. Getting the same one again shows that the sheet was
  // kept rather than read anew.
  const MapSheet* first = file->Tile(3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(file->Tile(3), first) << "kept for later queries";
  EXPECT_EQ(file->Tile(1), nullptr) << "no tile there";
  EXPECT_EQ(file->Tile(99), nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(first->Region().west), 10.75f);
  EXPECT_FLOAT_EQ(static_cast<float>(first->Region().north), 46.0f);
}

TEST(HiMapFile, FeaturesLabelsAndElevationFromTheTilesTouched) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteHiMapFiles(folder.File("r.hi.map"), Sample(), error)) << error;
  BaseMapSet set;
  StringReportSink report;
  ASSERT_TRUE(set.Add(folder.File("r.hi.map"), report, error)) << error;
  EXPECT_EQ(report.Text(), "\tVersion: 4.0.0\r\n");

  BaseMapSelection s = set.SelectFiles({10.0, 11.0, 45.0, 46.0}, 20);
  // High-resolution files are gathered in passes[1] and ordinary .map files in passes[0], so the
  // first pass must be empty here.
  ASSERT_EQ(s.passes[1].size(), 1u);
  EXPECT_FALSE(BaseMapSet::HasFiles(s, 0));
  EXPECT_EQ(s.maxElevation, 400) << "tiles 0 and 3 of the southern row";
  RecordingSink sink;
  BaseMapSet::DrawClass(s, 1, 8, sink, 0);
  ASSERT_EQ(sink.parts.size(), 2u);
  // Parts carry a label id instead of the text, and the set finds the owning file's label from it.
  EXPECT_EQ(set.ReadLabel(sink.parts[0].labelId), "Tile 0,0");
  EXPECT_EQ(set.ReadLabel(sink.parts[1].labelId), "Tile 3,0");

  RecordingSink places;
  BaseMapSet::DrawClass(s, 1, 5, places, 8);  // block B only
  ASSERT_EQ(places.pointLabels.size(), 1u);
  EXPECT_EQ(set.ReadLabel(static_cast<uint32_t>(places.pointLabels[0].value)), "Town 3");
  RecordingSink all;
  BaseMapSet::DrawClass(s, 1, 5, all, 4);
  EXPECT_EQ(all.pointLabels.size(), 2u);
  RecordingSink mapFlags;
  BaseMapSet::DrawClass(s, 1, 5, mapFlags, 1 | 2);
  EXPECT_TRUE(mapFlags.pointLabels.empty()) << "flags 1 and 2 are for .map files";
}

// The .elv stays intact in each case, so the refusal comes from the .map. The tile table starts at
// byte 192 with four bytes per tile; 200 bytes leave two of its sixteen entries.
TEST(HiMapFile, HeaderChecks) {
  MapFileBytes good;
  std::string error;
  ASSERT_TRUE(EncodeHiMapFiles(Sample(), good, error)) << error;
  auto with = [&](size_t at, uint32_t v) {
    std::string b = good.map;
    SetU32(b, at, v);
    return b;
  };
  std::string lastByte = good.map;
  lastByte.back() = static_cast<char>(lastByte.back() ^ 0x10);
  struct Case {
    const char* name;
    std::string map;
    const char* expected;
  } cases[] = {
      {"wrong magic", with(0, 0x12345678), "r.hi.map: Corrupt or Invalid file"},
      {"version 3", with(20, 0x00030000), "r.hi.map: Wrong version - pls update"},
      {"checksum", lastByte, "r.hi.map: Corrupt or Invalid file"},
      {"tile table cut off", good.map.substr(0, 200), "r.hi.map: Corrupt or Invalid file"},
      {"region wider than the globe", with(8, 0x7FFFFFFF), "r.hi.map: Corrupt or Invalid file"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("r.hi.map", c.map);
    folder.Write("r.hi.elv", good.elevation);
    auto file = Open(folder, error);
    EXPECT_FALSE(file) << c.name;
    EXPECT_EQ(error, c.expected) << c.name;
  }
}

TEST(HiMapFile, DamagedTileIsSkippedAndTheRestStillReads) {
  MapFileBytes good;
  std::string error;
  ASSERT_TRUE(EncodeHiMapFiles(Sample(), good, error)) << error;
  // Point tile 3's entry at the file header instead of a tile header; then reseal.
  std::string bytes = good.map;
  // Tile n has its entry at 192 + 4 * n, so tile 3's is at byte 204.
  SetU32(bytes, 192 + 3 * 4, 0);
  SetU32(bytes, 192 + 0 * 4, 4);  // inside the header: no tile magic there
  TempFolder folder;
  folder.Write("r.hi.map", bytes);
  folder.Write("r.hi.elv", good.elevation);
  HiMapFile file(folder.File("r.hi.map"));
  StringReportSink report;
  // The tile table is outside the checksummed tail, so the file still opens.
  ASSERT_TRUE(file.Open(report, error)) << error;
  RecordingSink sink;
  // The area covers the whole region. Both damaged tiles come before the good ones in tile order,
  // so stopping at the first failure would yield no parts.
  file.ReadClass(8, {{10, 12, 45, 47}, 0, false}, sink);
  EXPECT_EQ(sink.parts.size(), 2u) << "tiles 4,1 and 7,1";
}

}  // namespace
}  // namespace kestra
