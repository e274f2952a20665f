/*
 * Assembles one map sheet from vector layers, derived water and elevation models, or a whole grid
 * of such sheets. Each source adds its features to the sheet and its counts to the summary, and
 * the first failure ends the build with that step's error text. The tiled build runs the
 * single-sheet build once per tile and combines the summaries.
 */
#include "terrain/import/BaseMapBuilder.h"

#include <algorithm>
#include <cmath>

#include "terrain/MapFormat.h"

namespace kestra {

bool BuildBaseMap(const BaseMapSources& sources, MapSheetData& sheet, BaseMapSummary& summary, std::string& error) {
  // Both outputs are cleared before any source is read, so a failed call leaves them partly
  // filled, without earlier contents.
  sheet = MapSheetData();
  summary = BaseMapSummary();
  sheet.region = sources.region;
  std::vector<std::string> landPaths;
  auto add = [&summary](const LayerCounts& counts) {
    summary.features += counts.features;
    summary.places += counts.points;
    summary.skipped += counts.skipped;
  };
  for (const auto& [kind, path] : sources.layers) {
    LayerCounts counts;
    if (!ReadVectorLayer(path, kind, sources.region, sheet.features, sheet.points, counts, error, sources.hiMap))
      return false;
    add(counts);
    // Land paths are gathered across the loop because the water is what remains after all land
    // layers together.
    if (kind == MapLayerKind::Land) landPaths.push_back(path);
  }
  if (!landPaths.empty() && sources.waterFromLand) {
    LayerCounts counts;
    // The sea is a water area (class 8), not a lake: it is drawn at every range and with the
    // lakes switched off.
    if (!ReadWaterFromLand(landPaths, sources.region, 8, sheet.features, counts, error)) return false;
    add(counts);
  }
  ElevationResult elevation;
  if (!BuildElevation(sources.elevationModels, sources.region, sources.elevation, elevation, error)) return false;
  summary.bands = elevation.bands.size();
  summary.skipped += elevation.holesLeftOut + elevation.bandsLeftOut;
  summary.elevationCoverage = elevation.coveredFraction;
  for (uint16_t v : elevation.maxElevation) summary.highestFt = std::max(summary.highestFt, v);
  summary.summits = elevation.summits.size();
  // The features are moved out of both lists, so the band and summit counts are taken beforehand.
  for (auto* list : {&elevation.bands, &elevation.summits})
    sheet.features.insert(sheet.features.end(), std::make_move_iterator(list->begin()), std::make_move_iterator(list->end()));
  sheet.gridColumns = elevation.gridColumns;
  sheet.gridRows = elevation.gridRows;
  sheet.maxElevation = std::move(elevation.maxElevation);
  if (sheet.gridColumns == 0) {
    // Without a model the grid still spans the region, all zero: no terrain known.
    sheet.gridColumns = static_cast<uint32_t>(std::ceil(sources.region.Width() - 1e-9));
    // The 1e-9 keeps rounding noise from adding a row: a height of 2.0000000001 gives 2, while 2.5
    // gives 3.
    sheet.gridRows = static_cast<uint32_t>(std::ceil(sources.region.Height() - 1e-9));
    sheet.maxElevation.assign(static_cast<size_t>(sheet.gridColumns) * sheet.gridRows, 0);
  }
  return true;
}

bool BuildHiMap(const BaseMapSources& sources, HiMapData& data, BaseMapSummary& summary, std::string& error) {
  const MapArea& r = sources.region;
  // Whole degrees make the int casts below exact. The test also works west and south of zero: -9.5
  // floors to -10 and is refused, with the outputs untouched.
  if (r.west != std::floor(r.west) || r.east != std::floor(r.east) || r.south != std::floor(r.south) ||
      r.north != std::floor(r.north)) {
    error = "a .hi.map region must lie on whole degrees";
    return false;
  }
  data = HiMapData();
  summary = BaseMapSummary();
  data.west = static_cast<int>(r.west);
  data.east = static_cast<int>(r.east);
  data.south = static_cast<int>(r.south);
  data.north = static_cast<int>(r.north);
  int columns = static_cast<int>(std::lround(r.Width())) * mapformat::kTileColumnsPerDegree;
  int rows = static_cast<int>(std::lround(r.Height()));
  double covered = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // The copy carries all layers and options over; only the region and the class set differ per
      // tile.
      BaseMapSources tile = sources;
      tile.hiMap = true;
      // Column 0 is the westernmost and row 0 the southernmost: with four columns per degree and a
      // west edge of 10, column 5 starts at 11.25.
      double west = r.west + static_cast<double>(column) / mapformat::kTileColumnsPerDegree;
      tile.region = MapArea{west, west + 1.0 / mapformat::kTileColumnsPerDegree, r.south + row, r.south + row + 1};
      MapSheetData sheet;
      BaseMapSummary part;
      if (!BuildBaseMap(tile, sheet, part, error)) return false;
      summary.features += part.features;
      summary.places += part.places;
      summary.skipped += part.skipped;
      summary.bands += part.bands;
      summary.summits += part.summits;
      summary.highestFt = std::max(summary.highestFt, part.highestFt);
      covered += part.elevationCoverage;
      data.tiles[{column, row}] = std::move(sheet);
    }
  }
  // All tiles span the same number of square degrees, so the plain mean of their fractions is the
  // region's coverage in degrees.
  summary.elevationCoverage = covered / (static_cast<double>(columns) * rows);
  return true;
}

}  // namespace kestra
