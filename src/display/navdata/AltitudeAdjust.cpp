/*
 * Computes the correction in feet that brings an altitude to an entered value, and converts feet
 * for display.
 */
#include "display/navdata/AltitudeAdjust.h"

#include <cmath>

#include "core/Geodesy.h"
#include "core/Numbers.h"

namespace kestra {

int AltitudeCorrectionFor(double entered, bool metres, int uncorrectedFt, int shownFt, bool enabled) {
  if (!enabled) return kNoAltCorrection;
  const double feet = metres ? entered * 3.280839895013123 : entered;
  // The uncorrected altitude comes first so that an earlier correction is not counted again:
  // entering 1000 m gives 3281 ft, and over a base of 3200 the result is 81.
  const int base = uncorrectedFt != kNoAltitude ? uncorrectedFt : shownFt;
  if (base == kNoAltitude || !std::isfinite(feet) || std::fabs(feet) > 1.0e6) return kNoAltCorrection;
  return RoundHalfAway(feet) - base;
}

int AltitudeShown(int feet, bool metres) {
  if (feet == kNoAltitude) return kNoAltitude;
  return metres ? RoundHalfAway(feet * 0.3048) : feet;
}

}  // namespace kestra
