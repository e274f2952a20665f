/*
 * Converts colours to bitmap entries and elevations to ramp indices, which the drawing colour
 * carries as grey values.
 */
#include "terrain/TerrainRamp.h"

#include <cstddef>

namespace kestra {

Palette MakePalette(const std::array<Rgb, 256>& colours) {
  Palette p;
  for (size_t i = 0; i < p.size(); ++i) p[i] = ToQuad(colours[i]);
  return p;
}

int RampStep(int maxElevationFt) { return maxElevationFt > 0 ? maxElevationFt / kRampSteps : 0; }

int RampIndex(int elevationFt, int step) {
  int i = elevationFt / (step < 1 ? 1 : step);
  if (i < 0) return 0;
  // The step is rounded down, so the top overshoots: 2452 ft gives step 10 and index 245, held at
  // 222.
  return i >= kRampSteps ? kRampSteps - 1 : i;
}

Rgb RampColour::operator()(int elevationFt) {
  // The flag is needed because the initial -1 is itself a possible elevation.
  if (!cached_ || elevationFt != lastElevation_) {
    auto v = static_cast<uint8_t>(kRampFirstEntry + RampIndex(elevationFt, step_));
    last_ = {v, v, v};
    lastElevation_ = elevationFt;
    cached_ = true;
  }
  return last_;
}

}  // namespace kestra
