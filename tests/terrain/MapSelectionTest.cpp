/*
 * Checks which features a read returns for an area and scale. Sheets are encoded, sometimes edited
 * as bytes, written to a temporary folder and opened; Read then selects, draws one class and
 * returns the record indexes of the outlines. Large areas scan a class's section and small ones go
 * through the spatial index, so several tests run both ways and expect equal answers. Features of
 * the size-sorted classes that would be too small on screen are left out, or become spot heights
 * if they are elevation bands.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/TempFolder.h"
#include "terrain/BaseMapSet.h"
#include "terrain/MapDetail.h"
#include "terrain/MapFixtures.h"
#include "terrain/MapWriter.h"
#include "terrain/StringReportSink.h"

namespace kestra {
namespace {

using test::RecordingSink;
using test::TempFolder;

uint32_t U32At(const std::string& b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
  // The format is little-endian. The top byte is widened to unsigned first, because shifting it as
  // an int could run into the sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void SetU32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

struct Files {
  TempFolder folder;
  BaseMapSet set;
};

// Takes raw bytes so that a test can damage them first. The names m.map and m.elv must match, as
// the elevation file is found by the map's name.
std::unique_ptr<Files> Open(const std::string& map, const std::string& elv) {
  auto f = std::make_unique<Files>();
  f->folder.Write("m.map", map);
  f->folder.Write("m.elv", elv);
  StringReportSink report;
  std::string error;
  EXPECT_TRUE(f->set.Add(f->folder.File("m.map"), report, error)) << error;
  return f;
}

std::unique_ptr<Files> Open(const MapSheetData& sheet) {
  MapFileBytes bytes;
  std::string error;
  EXPECT_TRUE(EncodeMapFiles(sheet, bytes, error)) << error;
  return Open(bytes.map, bytes.elevation);
}

std::vector<uint32_t> Read(BaseMapSet& set, const MapArea& area, double scale, int featureClass,
                           RecordingSink* out = nullptr) {
  RecordingSink sink;
  BaseMapSelection s = set.SelectFiles(area, scale);
  BaseMapSet::DrawClass(s, 0, featureClass, sink, 0);
  std::vector<uint32_t> found = sink.Outlines();
  // The whole record is copied out for tests that also need labels or values.
  if (out) *out = sink;
  return found;
}

TEST(MapSelection, DetailThresholdIsAFourPixelSquare) {
  // At 10 px/nm, 4 px are 0.4 nm: 0.4/60 degree of latitude and 0.4/(60 cos 60) of longitude.
  EXPECT_NEAR(mapdetail::DetailThreshold(10, 60), (0.4 / 30) * (0.4 / 60), 1e-12);
  // At 1 px/nm on the equator, 4 px are 4 nm or 4/60 of a degree both ways.
  EXPECT_NEAR(mapdetail::DetailThreshold(1, 0), (4.0 / 60) * (4.0 / 60), 1e-12);
  // A scale of 0 gives a threshold of 0 instead of a division by zero.
  EXPECT_EQ(mapdetail::DetailThreshold(0, 45), 0);
}

// Three lakes of growing size written out of order, and three elevation bands.
MapSheetData SizedSheet() {
  MapSheetData sheet;
  sheet.region = {0, 2, 60, 61};
  sheet.gridColumns = 2;
  sheet.gridRows = 1;
  sheet.maxElevation = {3000, 3000};
  // The boxes are the same for all three sizes, so only the size field can make the results
  // differ. The elevations 100, 200 and 300 follow the sizes and show which band is which after
  // sorting.
  for (auto [size, elevation] : {std::pair{1e-2f, 300}, {1e-6f, 100}, {1e-4f, 200}}) {
    MapFeatureData lake = test::Area(1, 0.5, 60.2, 0.6, 60.3);
    lake.size = size;
    sheet.features.push_back(lake);
    MapFeatureData band = test::Band(0.5, 60.2, 0.7, 60.4, elevation);
    band.size = size;
    sheet.features.push_back(band);
  }
  return sheet;
}

TEST(MapSelection, SizeSortedSectionsSkipWhatIsTooSmall) {
  auto f = Open(SizedSheet());
  const MapArea large{0, 2, 60, 61};      // scanned
  const MapArea small{0.4, 0.8, 60.1, 60.5};  // through the spatial index
  // The large area is exactly 1 degree high, which is no longer small. These checks make sure that
  // both ways of reading are really used.
  ASSERT_FALSE(IsSmallArea(large));
  ASSERT_TRUE(IsSmallArea(small));
  // Thresholds at 60.5 N are 0.009 / scale^2: 9e-3 at 1 px/nm, 9e-5 at 10, 2.3e-7 at 200.
  struct Case {
    double scale;
    std::vector<uint32_t> lakes;  // record indexes: sorted ascending, 0 is the smallest
  } cases[] = {{0.5, {}}, {1, {2}}, {10, {1, 2}}, {200, {0, 1, 2}}};
  // At scale 1 only the lake of 1e-2 exceeds 9e-3, so record 2 remains. At 0.5 the threshold is
  // 0.036 and nothing does.
  for (const Case& c : cases) {
    EXPECT_EQ(Read(f->set, large, c.scale, 1), c.lakes) << c.scale;
    EXPECT_EQ(Read(f->set, small, c.scale, 1), c.lakes) << "indexed, " << c.scale;
  }
}

TEST(MapSelection, SmallElevationBandsBecomeSpotHeights) {
  auto f = Open(SizedSheet());
  for (MapArea area : {MapArea{0, 2, 60, 61}, MapArea{0.4, 0.8, 60.1, 60.5}}) {
    RecordingSink sink;
    // At 30 px/nm the threshold is 0.009 / 900 = 1e-5, between the bands of 1e-6 and 1e-4. The two
    // larger bands are drawn and the smallest is replaced by its height at the middle of its box,
    // 60.3 N 0.6 E.
    std::vector<uint32_t> bands = Read(f->set, area, 30, 4, &sink);
    EXPECT_EQ(bands, (std::vector<uint32_t>{1, 2}));
    ASSERT_EQ(sink.elevationLabels.size(), 1u);
    EXPECT_EQ(sink.elevationLabels[0].value, 100) << "the band of size 1e-6";
    EXPECT_NEAR(sink.elevationLabels[0].lat, 60.3, 1e-5);
    EXPECT_NEAR(sink.elevationLabels[0].lon, 0.6, 1e-5);
  }
}

// Many small roads over a 2 x 2 degree region.
MapSheetData RoadGrid(bool spatialIndex) {
  MapSheetData sheet;
  sheet.region = {0, 2, 45, 47};
  sheet.spatialIndex = spatialIndex;
  // 40 x 40 roads, 0.05 degrees apart and 0.03 by 0.02 in extent, which gives 1600 separate
  // features that stay inside the region.
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 40; ++j) {
      MapFeatureData road;
      road.featureClass = 2;
      double lon = 0.01 + i * 0.05, lat = 45.01 + j * 0.05;
      road.rings = {{{lon, lat}, {lon + 0.03, lat + 0.02}}};
      sheet.features.push_back(road);
    }
  }
  return sheet;
}

TEST(MapSelection, SpatialIndexFindsWhatAScanFinds) {
  auto indexed = Open(RoadGrid(true));
  auto plain = Open(RoadGrid(false));
  // The areas include a very small one and two that reach beyond the region's edges. The widest is
  // 1.3 degrees, which at 46 N counts as 0.9 and so still goes through the index.
  const MapArea areas[] = {
      {0.0, 0.5, 45.0, 45.4}, {0.33, 0.34, 45.33, 45.34}, {1.2, 1.9, 46.1, 46.8},
      {1.9, 2.5, 46.8, 47.5}, {-0.5, 0.2, 44.5, 45.2},    {0.0, 1.3, 45.9, 46.6},
  };
  for (const MapArea& area : areas) {
    ASSERT_TRUE(IsSmallArea(area));
    std::vector<uint32_t> scan = Read(plain->set, area, 20, 2);
    // Without this, two empty results would pass as equal.
    EXPECT_FALSE(scan.empty());
    // The order has to agree too, not only the set of features.
    EXPECT_EQ(Read(indexed->set, area, 20, 2), scan) << area.west << " " << area.south;
  }
}

TEST(MapSelection, SmallAreasReadOnlyThroughTheIndex) {
  MapFileBytes bytes;
  std::string error;
  ASSERT_TRUE(EncodeMapFiles(RoadGrid(true), bytes, error));
  // The table of spatial indexes starts at byte 256, after the 16 section entries of 4 bytes from
  // 192. Class 2 has its entry at 264, and 0 there would mean no index to test. The number of
  // columns and rows is in the header at 20 and 24.
  uint32_t table = U32At(bytes.map, 256 + 2 * 4);
  uint32_t columns = U32At(bytes.map, 20), rows = U32At(bytes.map, 24);
  ASSERT_NE(table, 0u);
  ASSERT_GT(columns * rows, 1u);

  std::string emptied = bytes.map;  // every cell says "no feature here"
  // The features themselves are untouched, so an empty result for the small area proves that the
  // answer came from the index.
  for (uint32_t i = 0; i < columns * rows; ++i) SetU32(emptied, table + i * 4, 0);
  std::string broken = bytes.map;   // a cell bitmap beyond the end of the file
  SetU32(broken, table, static_cast<uint32_t>(broken.size()));

  const MapArea small{0.0, 0.5, 45.0, 45.4};
  const MapArea large{0, 2, 45, 47};
  auto e = Open(emptied, bytes.elevation);
  EXPECT_TRUE(Read(e->set, small, 20, 2).empty());
  EXPECT_EQ(Read(e->set, large, 20, 2).size(), 1600u) << "large areas scan the section";
  auto b = Open(broken, bytes.elevation);
  // The temporary set made by the inner Open lives until the end of the full expression, long
  // enough for Read to use it.
  EXPECT_EQ(Read(b->set, small, 20, 2).size(), Read(Open(bytes.map, bytes.elevation)->set, small, 20, 2).size())
      << "a damaged index falls back to the scan";
}

TEST(MapSelection, CancelStopsTheRead) {
  auto f = Open(RoadGrid(false));
  RecordingSink sink;
  // Set before the read begins, so not even the first feature may be offered.
  sink.cancelled = true;
  BaseMapSelection s = f->set.SelectFiles({0, 2, 45, 47}, 20);
  BaseMapSet::DrawClass(s, 0, 2, sink, 0);
  EXPECT_TRUE(sink.parts.empty());
}

}  // namespace
}  // namespace kestra
