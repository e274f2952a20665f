#include "terrain/import/BaseMapBuilder.h"

#include <algorithm>
#include <cmath>

namespace kestra {

bool BuildBaseMap(const BaseMapSources& sources, MapSheetData& sheet, BaseMapSummary& summary, std::string& error) {
  sheet = MapSheetData();
  summary = BaseMapSummary();
  sheet.region = sources.region;
  for (const auto& [kind, path] : sources.layers) {
    LayerCounts counts;
    if (!ReadVectorLayer(path, kind, sources.region, sheet.features, sheet.points, counts, error)) return false;
    summary.features += counts.features;
    summary.places += counts.points;
    summary.skipped += counts.skipped;
  }
  ElevationResult elevation;
  if (!BuildElevation(sources.elevationModels, sources.region, sources.elevation, elevation, error)) return false;
  summary.bands = elevation.bands.size();
  summary.elevationCoverage = elevation.coveredFraction;
  for (uint16_t v : elevation.maxElevation) summary.highestFt = std::max(summary.highestFt, v);
  sheet.features.insert(sheet.features.end(), std::make_move_iterator(elevation.bands.begin()),
                        std::make_move_iterator(elevation.bands.end()));
  sheet.gridColumns = elevation.gridColumns;
  sheet.gridRows = elevation.gridRows;
  sheet.maxElevation = std::move(elevation.maxElevation);
  if (sheet.gridColumns == 0) {
    // Without a model the grid still spans the region, all zero: no terrain known.
    sheet.gridColumns = static_cast<uint32_t>(std::ceil(sources.region.Width() - 1e-9));
    sheet.gridRows = static_cast<uint32_t>(std::ceil(sources.region.Height() - 1e-9));
    sheet.maxElevation.assign(static_cast<size_t>(sheet.gridColumns) * sheet.gridRows, 0);
  }
  return true;
}

}  // namespace kestra
