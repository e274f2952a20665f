/*
 * Places the track box and, 2 pixels below it, a line with a downward notch: with g = 5 and th =
 * 16 the line is at y = 23 and the tip at 28.
 */
#include "display/pages/map/MapTrackBox.h"

namespace kestra {

MapTrackBox MapTrackBoxAt(int cx, int hw, int th, int dotsPerInch) {
  const int g = ScaledPixels(5, dotsPerInch);
  const int y = th + g + 2;
  MapTrackBox m;
  m.pointer = {IntPoint{cx - hw, y}, IntPoint{cx - g, y}, IntPoint{cx, y + g}, IntPoint{cx + g, y},
               IntPoint{cx + hw + 4, y}};
  m.box = {cx - hw, g, cx + hw + 4, g + th};
  return m;
}

}  // namespace kestra
