#pragma once
#include "display/map/AirspaceSource.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/airspace/AirspaceFinder.h"

namespace kestra {

// The moving map's airspaces from the navigation data's binary files: the finder's outlines
// as the map draws them, styled by the airspace style rules of the data side.
class DatabaseAirspaceSource : public AirspaceSource {
 public:
  explicit DatabaseAirspaceSource(BinaryDatabaseSet& set) : finder_(set) {}

  std::vector<AirspaceShape> Find(const MapArea& areaDeg, double toleranceRad,
                                  const std::atomic<bool>& cancel) override;

  // One found airspace as the map takes it.
  static AirspaceShape ShapeOf(AirspaceOutline outline);

 private:
  AirspaceFinder finder_;
};

}  // namespace kestra
