#pragma once
#include <string>

#include "core/Geodesy.h"

namespace kestra {

// The runway chosen for the approach in the airport diagram.
struct ApproachRunway {
  bool warned = false;  // "not available" has been shown for this runway
  GeoPoint threshold;
  GeoPoint centreLinePoint;  // 20 nm out on the extended centre line
  double heading = kNoAngle;  // degrees magnetic
  std::string runwayName;
  int elevationFt = kNoAltitude;
  bool databaseExpired = false;
  bool hasExtension = false;
};

}  // namespace kestra
