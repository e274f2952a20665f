#pragma once
#include <string>
#include <vector>

#include "navdb/AirportDetails.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavRecord.h"
#include "navdb/ObstacleRecord.h"
#include "navdb/writer/NgFileBuilder.h"

namespace kestra {

// One airspace to write: its row fields (see the airspace reader) and its outline parts,
// each a run of latitude/longitude pairs in radians.
struct AirspaceInput {
  std::string name;  // "SUA_ID"
  int32_t id = 0;
  uint8_t type = 0;  // high nibble kind, low nibble class or SUA type
  std::string comm;
  double freqMHz = 0.0;
  int32_t lower = 0;
  int32_t upper = 0;
  double centreLat = 0.0;  // degrees
  double centreLon = 0.0;
  double radius = 0.0;
  float south = 0, north = 0, west = 0, east = 0;  // bounding box, degrees
  std::vector<std::vector<float>> parts;
};

// Writes ".ng2" navigation database files from records: the exact inverse of the reader.
// Airports (two tables), navaids, fixes, runways, frequencies, airways, airspace with outlines
// and obstacles go into their main tables, key and name areas (sorted as the reader's binary
// search expects) and 1-degree tile areas.
class NavDbWriter {
 public:
  ng2::HeaderSpec header;

  // The identifier is the record's key without "a."; runways and frequencies are stored
  // under the airport's airportId. `secondTable` puts it in "_AP2" / "Rwy2".
  void AddAirport(const AirportRecord& airport, const AirportDetails* details = nullptr,
                  bool secondTable = false);
  // A VOR or NDB goes to "_NAV", a fix to "_WPT"; `kind` overrides the kind nibble of "TYPE"
  // (VOR 0-2, NDB 3-4, fix 5) when not negative.
  void AddNavaid(const NavRecord& record, int kind = -1);
  void AddAirway(const std::string& name, const std::string& route);
  void AddAirspace(const AirspaceInput& airspace);
  void AddObstacle(const ObstacleRecord& obstacle);

  std::string Build() const;
  // Replaces the file atomically; false with a reason when it cannot be written.
  bool Write(const std::string& path, std::string* error = nullptr) const;

 private:
  struct Airport {
    AirportRecord record;
    AirportDetails details;
    bool second;
  };
  struct Navaid {
    std::unique_ptr<NavRecord> record;
    int kind;
  };
  std::vector<Airport> airports_;
  std::vector<Navaid> navaids_;
  std::vector<std::pair<std::string, std::string>> airways_;
  std::vector<AirspaceInput> airspaces_;
  std::vector<ObstacleRecord> obstacles_;
};

}  // namespace kestra
