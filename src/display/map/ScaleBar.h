#pragma once
#include <string>

#include "core/Units.h"

namespace kestra {

// The scale bar of a map page: the longest round distance (1, 2 or 5 times a power of ten in the
// display unit) whose bar fits in `maxPixels` at the page's scale, and its text ("10 nm").
struct ScaleBar {
  int lengthPx = 0;  // 0: no round distance fits
  double value = 0;
  std::string text;
};
ScaleBar ScaleBarFor(double pixelsPerNm, DistanceUnit unit, int maxPixels);

}  // namespace kestra
