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

// Where the airspace layer takes its outlines from: the navigation data's files
// (AirspaceFinder) or a list a test gives. Called on the map engine's render thread.
class AirspaceOutlineSource {
 public:
  virtual ~AirspaceOutlineSource() = default;
  // The airspaces whose boxes overlap the area, with their outlines thinned to `toleranceRad`.
  // A set `cancel` ends the outline loading; the airspaces loaded so far are returned.
  virtual std::vector<AirspaceOutline> Find(const AreaBox& area, double toleranceRad,
                                            const std::atomic<bool>* cancel) const = 0;
};

// Finds the airspaces whose bounding boxes overlap an area (degrees; the box may cross the
// 180 degree meridian), each once although the files store it in every tile it touches.
class AirspaceFinder : public AirspaceOutlineSource {
 public:
  explicit AirspaceFinder(BinaryDatabaseSet& set) : set_(set) {}

  // The records only, in the order the files offer them.
  std::vector<AirspaceRecord> FindRecords(const AreaBox& area) const;
  std::vector<AirspaceOutline> Find(const AreaBox& area, double toleranceRad,
                                    const std::atomic<bool>* cancel = nullptr) const override;

  // Whether the airspace's bounding box overlaps the area in latitude and in longitude.
  static bool Overlaps(const AirspaceRecord& airspace, const AreaBox& area);

 private:
  BinaryDatabaseSet& set_;
};

}  // namespace kestra
