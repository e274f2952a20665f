#include "terrain/import/BaseMapBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "terrain/BaseMapSet.h"
#include "terrain/MapDetail.h"
#include "terrain/StringReportSink.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

const std::string kData = std::string(KESTRA_TEST_DATA) + "/import/";
const MapArea kRegion{-74.1, -73.5, 40.5, 41.2};

// Even-odd test of a point against one ring.
bool InRing(const LonLat& p, const std::vector<LonLat>& ring) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const LonLat &a = ring[i], &b = ring[j];
    if ((a.latDeg > p.latDeg) != (b.latDeg > p.latDeg) &&
        p.lonDeg < (b.lonDeg - a.lonDeg) * (p.latDeg - a.latDeg) / (b.latDeg - a.latDeg) + a.lonDeg)
      inside = !inside;
  }
  return inside;
}

bool InFeature(const LonLat& p, const MapFeatureData& f) {
  bool inside = false;
  for (const auto& ring : f.rings) inside = inside != InRing(p, ring);
  return inside;
}

bool Inside(const LonLat& p, const MapArea& a) {
  const double e = 1e-9;
  return p.lonDeg >= a.west - e && p.lonDeg <= a.east + e && p.latDeg >= a.south - e && p.latDeg <= a.north + e;
}

TEST(VectorLayers, FeaturesAreClippedToTheRegionInTheirClasses) {
  std::vector<MapFeatureData> features;
  std::vector<MapPointData> points;
  LayerCounts counts;
  std::string error;
  ASSERT_TRUE(ReadVectorLayer(kData + "naturalearth/railroads.geojson", MapLayerKind::Railroads, kRegion, features,
                              points, counts, error)) << error;
  // Of three railroads one lies wholly east of the region; the Hudson line is cut at 41.2 N.
  ASSERT_EQ(features.size(), 2u);
  bool reachesNorthEdge = false;
  for (const auto& f : features) {
    EXPECT_EQ(f.featureClass, 6);
    ASSERT_EQ(f.rings.size(), 1u);
    for (const LonLat& p : f.rings[0]) {
      EXPECT_TRUE(Inside(p, kRegion)) << p.lonDeg << " " << p.latDeg;
      reachesNorthEdge |= std::abs(p.latDeg - 41.2) < 1e-9;
    }
  }
  EXPECT_TRUE(reachesNorthEdge);

  features.clear();
  ASSERT_TRUE(ReadVectorLayer(kData + "naturalearth/urban.geojson", MapLayerKind::Urban, kRegion, features, points,
                              counts, error)) << error;
  ASSERT_EQ(features.size(), 2u);  // the Poughkeepsie area lies north of the region
  for (const auto& f : features) {
    EXPECT_EQ(f.featureClass, 5);
    EXPECT_GE(f.rings[0].size(), 4u);
    for (const LonLat& p : f.rings[0]) EXPECT_TRUE(Inside(p, kRegion));
  }

  // Railroads given as areas, or a missing file.
  features.clear();
  ASSERT_TRUE(ReadVectorLayer(kData + "naturalearth/urban.geojson", MapLayerKind::Railroads, kRegion, features,
                              points, counts, error));
  EXPECT_EQ(features.size(), 2u);  // their outlines, as lines
  EXPECT_FALSE(ReadVectorLayer(kData + "naturalearth/none.geojson", MapLayerKind::Land, kRegion, features, points,
                               counts, error));
  EXPECT_NE(error.find("none.geojson"), std::string::npos);
}

TEST(VectorLayers, PlacesGoToPointBlocksByPopulation) {
  std::vector<MapFeatureData> features;
  std::vector<MapPointData> points;
  LayerCounts counts;
  std::string error;
  MapArea region{-74.2, -73.5, 40.5, 41.2};
  ASSERT_TRUE(ReadVectorLayer(kData + "naturalearth/places.geojson", MapLayerKind::Places, region, features, points,
                              counts, error)) << error;
  EXPECT_TRUE(features.empty());
  ASSERT_EQ(points.size(), 2u);  // Poughkeepsie lies outside
  auto ny = std::find_if(points.begin(), points.end(), [](const MapPointData& p) { return p.label == "New York"; });
  auto paterson = std::find_if(points.begin(), points.end(), [](const MapPointData& p) { return p.label == "Paterson"; });
  ASSERT_NE(ny, points.end());
  ASSERT_NE(paterson, points.end());
  EXPECT_TRUE(ny->blockB);
  EXPECT_FALSE(paterson->blockB);
  EXPECT_NEAR(ny->latDeg, 40.751925, 1e-9);
}

TEST(ElevationBands, BandsAndMaximaComeFromTheModelAndNothingElse) {
  // The excerpt covers 41.25-41.35 N, 74.0-73.9 W; the region reaches a degree beyond it.
  MapArea region{-74.5, -73.5, 41.0, 42.0};
  ElevationOptions options;
  options.bandStepFt = 250;
  ElevationResult result;
  std::string error;
  ASSERT_TRUE(BuildElevation({kData + "dem/N41W074-excerpt.asc"}, region, options, result, error)) << error;
  EXPECT_EQ(result.gridColumns, 1u);
  EXPECT_EQ(result.gridRows, 1u);
  ASSERT_EQ(result.maxElevation.size(), 1u);
  EXPECT_EQ(result.maxElevation[0], 1103);  // 336 m, the highest post
  EXPECT_GT(result.coveredFraction, 0.005);
  EXPECT_LT(result.coveredFraction, 0.02);
  ASSERT_FALSE(result.bands.empty());
  std::vector<int> levels;
  // Band edges may reach into the contouring cell (15 arc seconds) that the outermost posts
  // touch, and half a cell beyond it, by which smoothed outlines are grown back.
  const double half = 1.5 * 15.0 / 3600 + 1e-6;
  MapArea excerpt{-74.0 - half, -73.9 + half, 41.25 - half, 41.35 + half};
  for (const auto& band : result.bands) {
    EXPECT_EQ(band.featureClass, 4);
    EXPECT_EQ(band.elevationFt % 250, 0);
    EXPECT_GE(band.elevationFt, 250);  // the lowest band is left to the land areas
    levels.push_back(band.elevationFt);
    for (const auto& ring : band.rings) {
      for (const LonLat& p : ring) ASSERT_TRUE(Inside(p, excerpt)) << "band outside the model's cover";
    }
  }
  std::sort(levels.begin(), levels.end());
  // Each band takes its ceiling: the 250-500 ft band shows as 500, and the 1000-1250 ft band
  // that holds the 1103 ft summit as 1250, never lower than the terrain in it.
  EXPECT_EQ(levels.front(), 500);
  EXPECT_EQ(levels.back(), 1250);
  // The summit itself is labelled once, with its own height at the model's highest post.
  ASSERT_EQ(result.summits.size(), 1u);
  const MapFeatureData& summit = result.summits[0];
  EXPECT_EQ(summit.featureClass, 4);
  EXPECT_EQ(summit.elevationFt, 1102);  // 336 m
  ASSERT_TRUE(summit.size);
  EXPECT_LT(*summit.size, 1e-9f) << "smaller than any pixel: always a spot height, never an area";
  std::vector<std::pair<float, int>> drawOrder;
  for (const auto& band : result.bands) {
    ASSERT_TRUE(band.size);
    EXPECT_GE(*band.size, 1.0f) << "a band patch is always filled, never turned into a spot height";
    drawOrder.emplace_back(*band.size, band.elevationFt);
  }
  // The map draws a class in the order of the size measure: lower bands first.
  std::stable_sort(drawOrder.begin(), drawOrder.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < drawOrder.size(); ++i) EXPECT_LE(drawOrder[i - 1].second, drawOrder[i].second);
  // Against the model: every post (away from the excerpt's cut edges, where bands stop half a
  // contour cell short) lies in a band at least as high as the post. Bands are drawn lowest
  // first, so the highest band holding a post is what the map shows there.
  std::ifstream model(kData + "dem/N41W074-excerpt.asc");
  std::string word;
  int columns = 0, rows = 0;
  double west = 0, south = 0, step = 0, noData = 0;
  model >> word >> columns >> word >> rows >> word >> west >> word >> south >> word >> step >> word >> noData;
  const double margin = 30.0 / 3600;
  int checked = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      double metres = 0;
      model >> metres;
      const LonLat post{west + column * step, south + (rows - 1 - row) * step};
      const double feet = metres * 3.28084;
      if (feet < 500 || !Inside(post, MapArea{-74.0 + margin, -73.9 - margin, 41.25 + margin, 41.35 - margin})) continue;
      ++checked;
      int shown = 0;
      for (const auto& band : result.bands) {
        if (InFeature(post, band)) shown = std::max(shown, band.elevationFt);
      }
      EXPECT_GE(shown, feet) << post.latDeg << " " << post.lonDeg;
    }
  }
  EXPECT_GT(checked, 1000);

  // Without any model: no bands, no grid, no error.
  ElevationResult none;
  ASSERT_TRUE(BuildElevation({}, region, options, none, error));
  EXPECT_TRUE(none.bands.empty());
  EXPECT_FALSE(BuildElevation({kData + "dem/missing.hgt"}, region, options, none, error));
}

TEST(ElevationBands, BlocksMeetWithoutGapsAndNoTerrainShowsLowerThanItIs) {
  // Rough terrain over 2.5 x 1.5 degrees at 15 arc seconds: hills on a plateau and pits in the
  // hills, so that bands have many holes, across the seams of the degree blocks the bands are
  // traced in.
  test::TempFolder folder;
  const MapArea region{-75.0, -72.5, 40.0, 41.5};
  const double cell = 15.0 / 3600;
  const int columns = 600, rows = 360;
  auto metres = [&](double lon, double lat) {
    const double hills = 0.5 + 0.25 * std::sin(lon * 11) * std::cos(lat * 13) + 0.25 * std::sin((lon + lat) * 19);
    return 80 + 260 * hills;  // 262 to 1115 ft, the band edges crossed everywhere
  };
  const std::string path = folder.File("rough.asc");
  {
    std::ofstream asc(path);
    asc << "ncols " << columns << "\nnrows " << rows << "\nxllcorner " << region.west << "\nyllcorner " << region.south
        << "\ncellsize " << cell << "\nNODATA_value -9999\n";
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column)
        asc << metres(region.west + (column + 0.5) * cell, region.north - (row + 0.5) * cell) << ' ';
      asc << '\n';
    }
  }
  ElevationOptions options;
  ElevationResult result;
  std::string error;
  ASSERT_TRUE(BuildElevation({path}, region, options, result, error)) << error;
  EXPECT_EQ(result.holesLeftOut, 0u);
  size_t holes = 0;
  for (const auto& band : result.bands) holes += band.rings.size() - 1;
  EXPECT_GT(holes, 20u);
  // What the map shows at every point of a coarse lattice (seams included) is at least the
  // terrain there: bands are drawn lowest first, so the highest band holding a point is what
  // shows. Points within 50 ft of a band edge are passed over, as the grid's cells hold the
  // terrain at their centres and the hills rise up to about 45 ft over a cell.
  int checked = 0;
  for (double lat = region.south + 0.02; lat < region.north - 0.02; lat += 0.0173) {
    for (double lon = region.west + 0.02; lon < region.east - 0.02; lon += 0.0191) {
      const double feet = metres(lon, lat) * 3.28084;
      const double edge = std::fmod(feet, options.bandStepFt);
      if (feet < options.bandStepFt * 2 || edge < 50 || edge > options.bandStepFt - 50) continue;
      ++checked;
      int shown = 0;
      for (const auto& band : result.bands)
        if (InFeature({lon, lat}, band)) shown = std::max(shown, band.elevationFt);
      EXPECT_GE(shown, feet) << lat << " " << lon;
    }
  }
  EXPECT_GT(checked, 1500);
}

TEST(ElevationBands, ABandKeepsTheHolesOfLowerGroundAndLeavesHigherGroundToTheBandOverIt) {
  // A plateau (886 ft) with a hill (1640 ft) and a pit (98 ft, below the first step).
  test::TempFolder folder;
  const MapArea region{-74.0, -73.5, 41.0, 41.5};
  const double cell = 15.0 / 3600;
  const LonLat hill{-73.85, 41.25}, pit{-73.65, 41.25};
  auto metres = [&](double lon, double lat) {
    auto near = [&](const LonLat& c) { return std::hypot(lon - c.lonDeg, lat - c.latDeg) < 0.05; };
    return near(hill) ? 500.0 : near(pit) ? 30.0 : 270.0;
  };
  const std::string path = folder.File("plateau.asc");
  {
    std::ofstream asc(path);
    asc << "ncols 120\nnrows 120\nxllcorner " << region.west << "\nyllcorner " << region.south << "\ncellsize "
        << cell << "\nNODATA_value -9999\n";
    for (int row = 0; row < 120; ++row) {
      for (int column = 0; column < 120; ++column)
        asc << metres(region.west + (column + 0.5) * cell, region.north - (row + 0.5) * cell) << ' ';
      asc << '\n';
    }
  }
  ElevationResult result;
  std::string error;
  ASSERT_TRUE(BuildElevation({path}, region, ElevationOptions{}, result, error)) << error;
  auto shown = [&](const LonLat& p) {
    int highest = 0;
    for (const auto& band : result.bands)
      if (InFeature(p, band)) highest = std::max(highest, band.elevationFt);
    return highest;
  };
  EXPECT_EQ(shown(hill), 1750);
  EXPECT_EQ(shown(pit), 0) << "the land areas show the ground below the first step";
  EXPECT_EQ(shown({-73.75, 41.4}), 1000);
  size_t plateauHoles = 0;
  bool underTheHill = false;
  for (const auto& band : result.bands) {
    if (band.elevationFt != 1000) continue;
    plateauHoles += band.rings.size() - 1;
    underTheHill = underTheHill || InFeature(hill, band);
  }
  EXPECT_EQ(plateauHoles, 1u) << "the pit's";
  EXPECT_TRUE(underTheHill) << "the plateau's band reaches under the hill, which is drawn over it";
}

TEST(BaseMapBuild, WrittenFilesOpenAndAnswerTheMaximumElevation) {
  BaseMapSources sources;
  sources.region = MapArea{-74.5, -73.5, 40.5, 41.5};
  sources.layers = {{MapLayerKind::Railroads, kData + "naturalearth/railroads.geojson"},
                    {MapLayerKind::Urban, kData + "naturalearth/urban.geojson"},
                    {MapLayerKind::Places, kData + "naturalearth/places.geojson"}};
  sources.elevationModels = {kData + "dem/N41W074-excerpt.asc"};
  MapSheetData sheet;
  BaseMapSummary summary;
  std::string error;
  ASSERT_TRUE(BuildBaseMap(sources, sheet, summary, error)) << error;
  EXPECT_EQ(summary.places, 2u);
  EXPECT_GT(summary.bands, 0u);
  EXPECT_EQ(sheet.gridColumns, 1u);
  EXPECT_EQ(sheet.gridRows, 1u);
  test::TempFolder folder;
  ASSERT_TRUE(WriteMapFiles(folder.File("region.map"), sheet, error)) << error;

  BaseMapSet set;
  StringReportSink report;
  ASSERT_TRUE(set.Add(folder.File("region.map"), report, error)) << error;
  BaseMapSelection covered = set.SelectFiles(MapArea{-74.0, -73.9, 41.3, 41.34}, 1);
  EXPECT_EQ(covered.maxElevation, 1103u);
}

TEST(BaseMapBuild, HiMapTilesEachHoldTheirOwnPartOfTheRegion) {
  BaseMapSources sources;
  sources.region = MapArea{-74, -73, 41, 42};
  sources.layers = {{MapLayerKind::Railroads, kData + "naturalearth/railroads.geojson"}};
  sources.elevationModels = {kData + "dem/N41W074-excerpt.asc"};
  HiMapData data;
  BaseMapSummary summary;
  std::string error;
  ASSERT_TRUE(BuildHiMap(sources, data, summary, error)) << error;
  ASSERT_EQ(data.tiles.size(), 4u);
  for (const auto& [key, tile] : data.tiles) {
    EXPECT_DOUBLE_EQ(tile.region.west, -74 + key.first * 0.25);
    for (const auto& f : tile.features) {
      for (const LonLat& p : f.rings[0]) ASSERT_TRUE(Inside(p, tile.region));
    }
    // Only the westernmost tile holds terrain: the excerpt ends at 73.9 W.
    EXPECT_EQ(tile.maxElevation.at(0) > 0, key.first == 0);
  }
  EXPECT_EQ(summary.highestFt, 1103);
  test::TempFolder folder;
  ASSERT_TRUE(WriteHiMapFiles(folder.File("region.hi.map"), data, error)) << error;
  BaseMapSet set;
  StringReportSink report;
  ASSERT_TRUE(set.Add(folder.File("region.hi.map"), report, error)) << error;
  EXPECT_EQ(set.SelectFiles(MapArea{-74.0, -73.9, 41.3, 41.34}, 1).maxElevation, 1103u);

  sources.region = MapArea{-74.5, -73, 41, 42};
  EXPECT_FALSE(BuildHiMap(sources, data, summary, error));
}

TEST(BaseMapBuild, WaterIsTheRegionMinusTheLandWhenNoWaterIsGiven) {
  // Staten Island and Manhattan in New York harbour.
  BaseMapSources sources;
  sources.region = MapArea{-74.1, -73.9, 40.55, 40.9};
  sources.layers = {{MapLayerKind::Land, kData + "naturalearth/land.geojson"}};
  for (bool hiMap : {false, true}) {
    sources.hiMap = hiMap;
    MapSheetData sheet;
    BaseMapSummary summary;
    std::string error;
    ASSERT_TRUE(BuildBaseMap(sources, sheet, summary, error)) << error;
    std::vector<const MapFeatureData*> water, land;
    // The sea is of the water-area class in both files, drawn at every range and whatever the
    // lakes' switch says.
    for (const auto& f : sheet.features) (f.featureClass == 8 ? water : land).push_back(&f);
    ASSERT_FALSE(water.empty());
    auto wet = [&](LonLat p) {
      return std::any_of(water.begin(), water.end(), [&](const MapFeatureData* f) { return InFeature(p, *f); });
    };
    EXPECT_TRUE(wet({-74.04, 40.66})) << "the Upper Bay";
    EXPECT_TRUE(wet({-73.95, 40.60})) << "the Lower Bay";
    EXPECT_FALSE(wet({-73.97, 40.78})) << "Central Park, Manhattan";
    EXPECT_FALSE(wet({-74.15 + 0.07, 40.58})) << "Staten Island";
  }

  // A water layer of its own covers the sea: nothing is made then.
  sources.hiMap = false;
  sources.waterFromLand = false;
  MapSheetData sheet;
  BaseMapSummary summary;
  std::string error;
  ASSERT_TRUE(BuildBaseMap(sources, sheet, summary, error)) << error;
  for (const auto& f : sheet.features) EXPECT_NE(f.featureClass, 1);
}

TEST(BaseMapBuild, EveryLayerGoesToAClassItsFileKindDraws) {
  BaseMapSources sources;
  sources.region = MapArea{-74, -73, 40, 42};
  sources.layers = {{MapLayerKind::Land, kData + "naturalearth/land.geojson"},
                    {MapLayerKind::Boundaries, kData + "naturalearth/boundaries.geojson"},
                    {MapLayerKind::Railroads, kData + "naturalearth/railroads.geojson"},
                    {MapLayerKind::Urban, kData + "naturalearth/urban.geojson"}};
  sources.elevationModels = {kData + "dem/N41W074-excerpt.asc"};
  MapSheetData sheet;
  BaseMapSummary summary;
  std::string error;
  ASSERT_TRUE(BuildBaseMap(sources, sheet, summary, error)) << error;
  std::set<int> classes;
  for (const auto& f : sheet.features) {
    classes.insert(f.featureClass);
    EXPECT_TRUE(mapdetail::DrawnInPass(f.featureClass, 0)) << "class " << f.featureClass << " in a .map";
  }
  EXPECT_EQ(classes, (std::set<int>{4, 5, 6, 8, 14}));  // the sea made from the land is 8
  // A ".map" draws boundaries as the flagged outlines of its land class: the line goes out and
  // back along itself, so it fills nothing.
  int boundaries = 0;
  for (const auto& f : sheet.features) {
    if (f.featureClass != 14 || !f.flag) continue;
    ++boundaries;
    const auto& ring = f.rings[0];
    ASSERT_EQ(ring.size() % 2, 1u);
    for (size_t i = 0; i < ring.size(); ++i) {
      EXPECT_DOUBLE_EQ(ring[i].lonDeg, ring[ring.size() - 1 - i].lonDeg);
      EXPECT_DOUBLE_EQ(ring[i].latDeg, ring[ring.size() - 1 - i].latDeg);
    }
  }
  EXPECT_GT(boundaries, 0);

  HiMapData tiles;
  ASSERT_TRUE(BuildHiMap(sources, tiles, summary, error)) << error;
  classes.clear();
  for (const auto& [key, tile] : tiles.tiles) {
    for (const auto& f : tile.features) {
      classes.insert(f.featureClass);
      EXPECT_TRUE(mapdetail::DrawnInPass(f.featureClass, 1)) << "class " << f.featureClass << " in a .hi.map";
    }
  }
  EXPECT_EQ(classes, (std::set<int>{4, 5, 6, 8, 9, 13}));
}

}  // namespace
}  // namespace kestra
