#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terrain/MapArea.h"
#include "terrain/MapFormat.h"

namespace kestra {

struct LonLat {
  double lonDeg = 0;
  double latDeg = 0;
};

// A feature to write: its outline and further rings (holes, islands) in degrees. Features
// must not cross the 180 degree meridian (split them there).
struct MapFeatureData {
  int featureClass = 0;
  std::vector<std::vector<LonLat>> rings;  // rings[0] is the outline
  int elevationFt = 0;                     // class 4
  std::string label;                       // other classes; "" for none, "a|b" for two names
  bool flag = false;                       // bit 31 of the data offset
  std::optional<float> size;               // default: area of the bounds in square degrees
};

// A populated place of a point block: block A for the smaller, block B for the larger ones.
struct MapPointData {
  std::string label;
  double latDeg = 0;
  double lonDeg = 0;
  bool blockB = false;
};

// One ".map" file, or one tile of a ".hi.map" file.
struct MapSheetData {
  MapArea region;
  uint32_t version = mapformat::MakeVersion(4, 0, 0);
  std::vector<MapFeatureData> features;
  std::vector<MapPointData> points;
  // Maximum-elevation grid, whole degrees from the south-west corner, row after row.
  uint32_t gridColumns = 0;
  uint32_t gridRows = 0;
  std::vector<uint16_t> maxElevation;
  bool spatialIndex = true;
};

// A ".hi.map" file: a whole-degree region and its tiles by (column, row), four columns per
// degree of longitude. A tile whose region is left empty gets its quarter-degree cell.
struct HiMapData {
  int west = 0;
  int east = 0;
  int south = 0;
  int north = 0;
  uint32_t version = mapformat::MakeVersion(4, 0, 0);
  std::map<std::pair<int, int>, MapSheetData> tiles;
};

// Writes "x.map" and its "x.elv" companion (when `withElevation`), each replaced atomically.
// False with an error text for data the format cannot hold.
bool WriteMapFiles(const std::string& mapPath, const MapSheetData& sheet, std::string& error,
                   bool withElevation = true);
// Writes "x.hi.map" and "x.hi.elv", both with their checksums.
bool WriteHiMapFiles(const std::string& hiMapPath, const HiMapData& data, std::string& error);

// The bytes of both files, for tests that damage them before writing.
struct MapFileBytes {
  std::string map;
  std::string elevation;
};
bool EncodeMapFiles(const MapSheetData& sheet, MapFileBytes& out, std::string& error);
bool EncodeHiMapFiles(const HiMapData& data, MapFileBytes& out, std::string& error);

}  // namespace kestra
