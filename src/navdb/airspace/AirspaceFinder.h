#pragma once
#include <atomic>
#include <vector>

#include "core/Geodesy.h"
#include "navdb/AirspaceRecord.h"
#include "navdb/AreaBox.h"

namespace kestra {

class BinaryDatabaseSet;

// One airspace of an area with its outline parts, thinned, in radians.
struct AirspaceOutline {
  AirspaceRecord record;
  std::vector<std::vector<GeoPoint>> parts;
};

// Finds the airspaces whose bounding boxes overlap an area (degrees; the box may cross the
// 180 degree meridian), each once although the files store it in every tile it touches.
class AirspaceFinder {
 public:
  explicit AirspaceFinder(BinaryDatabaseSet& set) : set_(set) {}

  // The records only, in the order the files offer them.
  std::vector<AirspaceRecord> FindRecords(const AreaBox& area) const;
  // The records with their outlines, thinned with `toleranceRad`. A set `cancel` ends the
  // outline loading; the airspaces loaded so far are returned.
  std::vector<AirspaceOutline> Find(const AreaBox& area, double toleranceRad,
                                    const std::atomic<bool>* cancel = nullptr) const;

  // Whether the airspace's bounding box overlaps the area in latitude and in longitude.
  static bool Overlaps(const AirspaceRecord& airspace, const AreaBox& area);

 private:
  BinaryDatabaseSet& set_;
};

}  // namespace kestra
