/*
 * Guards turn away the cases coloured absolutely; otherwise the altitude passes through unchanged.
 */
#include "terrain/RelativeAltitude.h"

#include <climits>

namespace kestra {

int RelativeAltitude(const RelativeAltitudeInputs& in) {
  if (in.editMode || in.altMode == 0) return INT_MIN;
  int approach = in.approachSetting < 1 || in.approachSetting == 1000 ? 65 : in.approachSetting;
  // Dividing by 2.0 keeps the half knot: 65 gives 32.5, so 33 kt passes.
  if (in.groundSpeedKt != 1000 && in.groundSpeedKt < approach / 2.0) return INT_MIN;
  return in.altitudeFt;
}

}  // namespace kestra
