#pragma once
#include <array>

#include "display/common/PixelShapes.h"

namespace kestra {

// The track box at the top of the "Map" page with the pointer line under it: `halfWidth` and
// `height` are the track box's size, `gap` the scaled 5-pixel step.
struct MapTrackBox {
  PixelRect box;
  std::array<IntPoint, 5> pointer;
};
MapTrackBox MapTrackBoxAt(int centreX, int halfWidth, int height, int dotsPerInch);

}  // namespace kestra
