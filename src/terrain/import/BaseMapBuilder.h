#pragma once
#include <string>
#include <utility>
#include <vector>

#include "terrain/MapArea.h"
#include "terrain/MapWriter.h"
#include "terrain/import/ElevationImporter.h"
#include "terrain/import/VectorLayerReader.h"

namespace kestra {

struct BaseMapSources {
  MapArea region;
  std::vector<std::pair<MapLayerKind, std::string>> layers;
  std::vector<std::string> elevationModels;
  ElevationOptions elevation;
  // With land given, the region's box minus the land becomes water (the sea and the large
  // lakes), so that water shows as water and "no data" stays distinct. Off when a water layer
  // that covers the region is given.
  bool waterFromLand = true;
  bool hiMap = false;  // the classes of a ".hi.map" file (set for its tiles)
};

struct BaseMapSummary {
  size_t features = 0, places = 0, skipped = 0, bands = 0, summits = 0;
  double elevationCoverage = 0;
  uint16_t highestFt = 0;
};

// Gathers the base map of a region from its sources: vector layers clipped to it and
// elevation bands with the maximum-elevation grid. False with a reason when a source cannot
// be read; nothing is written then.
bool BuildBaseMap(const BaseMapSources& sources, MapSheetData& sheet, BaseMapSummary& summary, std::string& error);

// The same for a ".hi.map" file: the region must lie on whole degrees; every tile (a quarter
// degree of longitude by one degree of latitude) gets its own clipped features, bands and
// maximum elevation. The summary adds up the tiles.
bool BuildHiMap(const BaseMapSources& sources, HiMapData& data, BaseMapSummary& summary, std::string& error);

}  // namespace kestra
