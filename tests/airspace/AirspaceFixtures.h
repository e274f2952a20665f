#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Geodesy.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/writer/NavDbWriter.h"
#include "support/TempFolder.h"

namespace kestra::test {

// An outline part from (latitude, longitude) pairs in degrees, stored as the files do.
inline std::vector<float> Part(const std::vector<std::pair<double, double>>& latLonDeg) {
  std::vector<float> floats;
  for (const auto& [lat, lon] : latLonDeg) {
    floats.push_back(static_cast<float>(lat * kRadPerDeg));
    floats.push_back(static_cast<float>(lon * kRadPerDeg));
  }
  return floats;
}

// An airspace with a rectangular outline that is also its box.
inline AirspaceInput BoxAirspace(int32_t id, double west, double south, double east,
                                 double north, uint8_t type = 0x61) {
  AirspaceInput a;
  a.id = id;
  a.type = type;
  a.name = "AREA " + std::to_string(id);
  a.lower = 1500;
  a.upper = 10000;
  a.west = float(west), a.east = float(east), a.south = float(south), a.north = float(north);
  a.parts = {Part({{south, west}, {north, west}, {north, east}, {south, east}, {south, west}})};
  return a;
}

// Binary files written from airspace lists and opened as one set.
class AirspaceFiles {
 public:
  BinaryDatabaseSet& Add(const std::vector<AirspaceInput>& airspaces) {
    NavDbWriter w;
    for (const AirspaceInput& a : airspaces) w.AddAirspace(a);
    std::string path = folder.Write("f" + std::to_string(set.FileCount()) + ".ng2", w.Build());
    error = set.AddFile(path);
    return set;
  }
  TempFolder folder;
  BinaryDatabaseSet set;
  std::string error;
};

}  // namespace kestra::test
