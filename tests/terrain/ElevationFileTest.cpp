/*
 * Checks how terrain heights stored beside a map file are found, validated and queried. The tests
 * encode a small sheet with known cell heights, write the .map and .elv pair to a temporary
 * folder, damage or drop the .elv where needed, then open the map and ask for the highest cell in
 * an area. An absent .elv leaves the map usable with a maximum of 0, while one with a bad header
 * makes the map itself fail to open.
 */
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "terrain/BaseMapFile.h"
#include "terrain/BaseMapSet.h"
#include "terrain/ElevationFile.h"
#include "terrain/MapFixtures.h"
#include "terrain/MapWriter.h"
#include "terrain/StringReportSink.h"
#include "terrain/TailChecksum.h"

namespace kestra {
namespace {

using test::TempFolder;

// Three by two cells of one degree each, listed west to east from the southern row up: 5000
// belongs to 11-12 E, 45-46 N and 4000 to 10-11 E, 46-47 N. The heights all differ, so a wrong
// cell shows up as a wrong maximum.
MapSheetData GridSheet() {
  MapSheetData sheet;
  sheet.region = {10, 13, 45, 47};
  sheet.gridColumns = 3;
  sheet.gridRows = 2;
  // Row 0 (45-46 N) then row 1 (46-47 N).
  sheet.maxElevation = {100, 5000, 300, 4000, 2000, 600};
  sheet.features.push_back(test::Band(10.1, 45.1, 10.9, 45.9, 500));
  return sheet;
}

// Overwrites four bytes in place, lowest byte first: 0x00040107 becomes 07 01 04 00. The string
// must already reach at + 4.
void SetU32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// A plain map swaps just its last extension, so new.york.map keeps its inner dot. A
// high-resolution name is cut at the first dot of the file name, turning ny.v2.hi.map into
// ny.hi.elv; a dot in the folder name, as in /my.data, must not count.
TEST(ElevationFile, CompanionNames) {
  struct Case {
    const char* map;
    bool hiRes;
    const char* elevation;
  } cases[] = {
      {"/data/region.map", false, "/data/region.elv"},
      {"/data/new.york.map", false, "/data/new.york.elv"},
      {"/data/ny.v2.hi.map", true, "/data/ny.hi.elv"},
      {"/my.data/ny.hi.map", true, "/my.data/ny.hi.elv"},
  };
  for (const Case& c : cases) EXPECT_EQ(ElevationFile::CompanionPath(c.map, c.hiRes), c.elevation) << c.map;
}

TEST(ElevationFile, MissingElvLeavesTheMapUsableWithoutTerrain) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("x.map"), GridSheet(), error, false)) << error;
  StringReportSink report;
  auto file = BaseMapFile::Open(folder.File("x.map"), report, error);
  ASSERT_TRUE(file) << error;
  EXPECT_NE(report.Text().find("\t.elv file not present.\r\n"), std::string::npos);
  uint16_t max = 0;
  // True means that the area overlaps the map, not that a height was found, which is why max stays
  // 0.
  EXPECT_TRUE(file->RaiseMaxElevation({10, 13, 45, 47}, max));
  EXPECT_EQ(max, 0);
}

// The magic is at offset 0 and the version at offset 4. Twenty bytes are less than the 32-byte
// header, and that case gives the general message instead of the one naming the elevation file.
TEST(ElevationFile, DamagedElvRejectsItsMap) {
  MapFileBytes good;
  std::string error;
  ASSERT_TRUE(EncodeMapFiles(GridSheet(), good, error)) << error;
  struct Case {
    const char* name;
    std::string elevation;
    const char* expected;
  } cases[] = {
      {"short header", good.elevation.substr(0, 20), "x.map: Corrupt or Invalid file"},
      {"wrong magic", [&] { std::string b = good.elevation; SetU32(b, 0, 0xBEEFBEEE); return b; }(),
       "x.map: Corrupt or Invalid Elevation file"},
      {"version 3", [&] { std::string b = good.elevation; SetU32(b, 4, 0x00030100); return b; }(),
       "x.map: Corrupt or Invalid Elevation file"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("x.map", good.map);
    folder.Write("x.elv", c.elevation);
    StringReportSink report;
    std::string text;
    EXPECT_FALSE(BaseMapFile::Open(folder.File("x.map"), report, text)) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

// On a case-sensitive file system a lookup for REGION.elv would miss this file, and the map would
// open without heights.
TEST(ElevationFile, UpperCaseCompanionIsFound) {
  MapFileBytes bytes;
  std::string error;
  ASSERT_TRUE(EncodeMapFiles(GridSheet(), bytes, error));
  TempFolder folder;
  folder.Write("REGION.MAP", bytes.map);
  folder.Write("REGION.ELV", bytes.elevation);
  StringReportSink report;
  auto file = BaseMapFile::Open(folder.File("REGION.MAP"), report, error);
  ASSERT_TRUE(file) << error;
  EXPECT_TRUE(file->HasElevation());
}

HiMapData HiWithGrid() {
  HiMapData data;
  data.west = 10;
  data.east = 11;
  data.south = 45;
  data.north = 46;
  MapSheetData tile;
  tile.gridColumns = 1;
  tile.gridRows = 1;
  tile.maxElevation = {1234};
  // The key is column, then row. High-resolution columns are a quarter of a degree wide, so column
  // 1 spans 10.25-10.5 E, which holds the area queried below.
  data.tiles[{1, 0}] = tile;
  return data;
}

TEST(ElevationFile, HiElvChecksAndVersions) {
  MapFileBytes good;
  std::string error;
  ASSERT_TRUE(EncodeHiMapFiles(HiWithGrid(), good, error)) << error;

  // One flipped bit at the end must be caught by the checksum. The version edits are not resealed,
  // yet 4.1.7 still opens, so the version field lies outside the checksummed bytes and version 5
  // is refused for its number alone.
  std::string lastByteChanged = good.elevation;
  lastByteChanged.back() = static_cast<char>(lastByteChanged.back() ^ 1);
  std::string version417 = good.elevation;
  SetU32(version417, 4, 0x00040107);
  std::string version5 = good.elevation;
  SetU32(version5, 4, 0x00050000);

  struct Case {
    const char* name;
    std::string elevation;
    bool opens;
    uint16_t max;
  } cases[] = {
      {"intact", good.elevation, true, 1234},
      {"last byte changed", lastByteChanged, false, 0},
      {"version 4.1.7", version417, true, 1234},
      {"version 5", version5, false, 0},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("r.hi.map", good.map);
    folder.Write("r.hi.elv", c.elevation);
    StringReportSink report;
    std::string text;
    auto file = BaseMapFile::Open(folder.File("r.hi.map"), report, text);
    ASSERT_EQ(file != nullptr, c.opens) << c.name << ": " << text;
    if (!file) {
      EXPECT_EQ(text, "r.hi.map: Corrupt or Invalid Elevation file") << c.name;
      continue;
    }
    uint16_t max = 0;
    EXPECT_TRUE(file->RaiseMaxElevation({10.3, 10.4, 45.2, 45.8}, max));
    EXPECT_EQ(max, c.max) << c.name;
  }
}

TEST(ElevationFile, MissingHiElvLeavesTheMapUsable) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteHiMapFiles(folder.File("r.hi.map"), HiWithGrid(), error)) << error;
  // The writer produced both files, so the .elv is taken away afterwards.
  std::filesystem::remove(folder.File("r.hi.elv"));
  StringReportSink report;
  auto file = BaseMapFile::Open(folder.File("r.hi.map"), report, error);
  ASSERT_TRUE(file) << error;
  EXPECT_NE(report.Text().find("\t.elv file not present or could not be read.\r\n"), std::string::npos);
}

// An area counts a cell only if it reaches inside it. The area 11-12 E, 46-47 N shares edges with
// the cells holding 4000 and 5000 but must give 2000. Parts of an area beyond the region are
// ignored, and an area wholly outside returns false and leaves max as it was.
TEST(ElevationFile, MaximumOverTheCellsAnAreaTouches) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("x.map"), GridSheet(), error)) << error;
  StringReportSink report;
  auto file = BaseMapFile::Open(folder.File("x.map"), report, error);
  ASSERT_TRUE(file) << error;
  struct Case {
    MapArea area;
    bool overlaps;
    uint16_t max;
  } cases[] = {
      {{10.2, 10.8, 45.2, 45.8}, true, 100},    // inside one cell: only that value
      {{11.0, 12.0, 46.0, 47.0}, true, 2000},   // exactly one whole cell
      {{11.5, 12.5, 45.2, 45.8}, true, 5000},   // two cells of row 0
      {{12.5, 14.0, 46.5, 48.0}, true, 600},    // reaches past the north-east corner
      {{9.0, 10.5, 44.0, 45.5}, true, 100},     // reaches past the south-west corner
      {{13.5, 14.0, 45.0, 46.0}, false, 0},     // east of the region
      {{10.0, 11.0, 47.5, 48.0}, false, 0},     // north of it
  };
  for (const Case& c : cases) {
    uint16_t max = 0;
    EXPECT_EQ(file->RaiseMaxElevation(c.area, max), c.overlaps) << c.area.west << " " << c.area.south;
    EXPECT_EQ(max, c.max) << c.area.west << " " << c.area.south;
  }
  // The cell under this area holds 100, so a plain assignment would lower the value. Callers rely
  // on this to combine several files in one variable.
  uint16_t higher = 9000;
  file->RaiseMaxElevation({10.2, 10.8, 45.2, 45.8}, higher);
  EXPECT_EQ(higher, 9000) << "the maximum is only ever raised";
}

// A west edge greater than the east edge means the region crosses the meridian. Its four
// one-degree cells start at 178, 179, -180 and -179, so the area from 179.5 to -179.5 touches the
// second and third and gives 300.
TEST(ElevationFile, MaximumAcrossThe180Meridian) {
  MapSheetData sheet;
  sheet.region = {178, -178, 10, 11};
  sheet.gridColumns = 4;
  sheet.gridRows = 1;
  sheet.maxElevation = {100, 200, 300, 400};
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("dateline.map"), sheet, error)) << error;
  BaseMapSet set;
  StringReportSink report;
  ASSERT_TRUE(set.Add(folder.File("dateline.map"), report, error)) << error;

  struct Case {
    MapArea area;
    size_t files;
    uint16_t max;
  } cases[] = {
      {{179.5, -179.5, 10.2, 10.8}, 1, 300},   // crosses the meridian: cells 1 and 2
      {{-179.5, -178.5, 10.2, 10.8}, 1, 400},  // east of it only: cells 2 and 3
      {{178.2, 178.4, 10.2, 10.8}, 1, 100},
      {{-177.5, -177.0, 10.2, 10.8}, 0, 0},    // beyond the region's east edge
      {{170.0, 177.5, 10.2, 10.8}, 0, 0},
  };
  for (const Case& c : cases) {
    BaseMapSelection s = set.SelectFiles(c.area, 10);
    EXPECT_EQ(s.passes[0].size(), c.files) << c.area.west;
    EXPECT_EQ(s.maxElevation, c.max) << c.area.west;
  }
}

// The full grid needs 12 bytes and 6 are left. Unlike a short header, this does not reject the
// map; the query still reports an overlap but gives 0 instead of the cell's 100.
TEST(ElevationFile, ShortGridGivesNoMaximum) {
  MapFileBytes bytes;
  std::string error;
  ASSERT_TRUE(EncodeMapFiles(GridSheet(), bytes, error));
  TempFolder folder;
  folder.Write("x.map", bytes.map);
  folder.Write("x.elv", bytes.elevation.substr(0, 32 + 6));  // header and three of six cells
  StringReportSink report;
  auto file = BaseMapFile::Open(folder.File("x.map"), report, error);
  ASSERT_TRUE(file) << error;
  uint16_t max = 0;
  EXPECT_TRUE(file->RaiseMaxElevation({10.2, 10.8, 45.2, 45.8}, max));
  EXPECT_EQ(max, 0);
}

TEST(ElevationFile, WithoutElevationFilesEveryFrameIsAtZero) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("a.map"), GridSheet(), error, false));
  BaseMapSet set;
  StringReportSink report;
  set.Load(folder.Path(), nullptr, report);
  ASSERT_EQ(set.FileCount(), 1u);
  EXPECT_EQ(set.SelectFiles({10, 13, 45, 47}, 5).maxElevation, 0);
}

}  // namespace
}  // namespace kestra
