/*
 * Places points by angle and distance for page drawings, and words heading labels.
 */
#include "display/common/PixelShapes.h"

#include "core/Numbers.h"

namespace kestra {

IntPoint PolarPoint(IntPoint centre, double radius, int angleDeg) {
  return {centre.x + RoundHalfAway(CosDeg(angleDeg) * radius), centre.y - RoundHalfAway(SinDeg(angleDeg) * radius)};
}

IntPoint AlongAcross(IntPoint centre, int angleDeg, double along, double across) {
  // At angle 90, along 10 and across 4 end 4 pixels right of and 10 above the centre.
  const double x = along * CosDeg(angleDeg) + across * CosDeg(angleDeg - 90);
  const double y = along * SinDeg(angleDeg) + across * SinDeg(angleDeg - 90);
  return {centre.x + RoundHalfAway(x), centre.y - RoundHalfAway(y)};
}

std::string HeadingLabel(int headingDeg) {
  // The second modulo folds negative headings: -90 becomes 270, "W".
  const int v = ((headingDeg % 360) + 360) % 360;
  switch (v) {
    case 0: return "N";
    case 90: return "E";
    case 180: return "S";
    case 270: return "W";
    default: return std::to_string(v / 10);
  }
}

}  // namespace kestra
