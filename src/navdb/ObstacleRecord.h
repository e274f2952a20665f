#pragma once
#include <cstdint>

#include "core/Geodesy.h"

namespace kestra {

// A tower, mast or similar point obstacle; its top is groundElevationFt + heightFt above MSL.
struct ObstacleRecord {
  uint32_t flags = 0;
  GeoPoint position;  // radians
  int groundElevationFt = 0;
  int heightFt = 0;

  int TopFt() const { return groundElevationFt + heightFt; }
};

}  // namespace kestra
