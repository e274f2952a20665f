#pragma once
#include "core/Geodesy.h"
#include "core/TrigTable.h"

namespace kestra {

// The map frame's projection as the airspace layer uses it: positions to frame pixels when
// the layer is built, frame pixels to page pixels (the last page rendering's rotation and
// offset) when it is drawn.
class AirspaceProjection {
 public:
  virtual ~AirspaceProjection() = default;
  virtual IntPoint GeoToFrame(const GeoPoint& position) const = 0;
  virtual IntPoint FrameToPage(double fx, double fy) const = 0;
};

}  // namespace kestra
