/*
 * Works out the correction that brings the receiver's altitude to the pilot's altimeter reading,
 * and checks the typed fields first. Everything here is stateless; feet are the unit of results,
 * and kNoAltitude passes through as "unknown".
 */
#include "display/dialogs/altitude/AltitudeAdjust.h"

#include <cmath>

#include "core/Geodesy.h"
#include "core/Numbers.h"
#include "core/StringTable.h"
#include "core/ValueRange.h"

namespace kestra {

int AltitudeCorrectionFor(double entered, bool metres, int uncorrectedFt, int shownFt, bool enabled) {
  if (!enabled) return kNoAltCorrection;
  const double feet = metres ? entered * 3.280839895013123 : entered;
  const int base = uncorrectedFt != kNoAltitude ? uncorrectedFt : shownFt;
  if (base == kNoAltitude || !std::isfinite(feet) || std::fabs(feet) > 1.0e6) return kNoAltCorrection;
  // For example 500 m is 1640.4 ft, rounded to 1640; with a base of 1600 ft the correction is 40.
  return RoundHalfAway(feet) - base;
}

std::string CheckAltitudeEntry(const std::string& altitudeText, bool metres, bool enabled,
                               const std::string& minutesText, double& altitude, int& minutes) {
  // Up to a day between questions.
  constexpr ValueRange kMinutes{0, 24 * 60, "minutes"};
  // Minutes are checked even when the adjustment is off; `altitude` is then left as the caller had
  // it.
  if (std::string error = ReadValue("Time", minutesText, kMinutes, minutes); !error.empty())
    return LoadString(strings::kInvalidTime) + "\n" + error;
  if (!enabled) return {};
  const ValueRange& range = metres ? ranges::kAltitudeM : ranges::kAltitudeFt;
  if (std::string error = ReadValue("Altitude", altitudeText, range, altitude); !error.empty())
    return LoadString(strings::kInvalidAltitudeShort) + "\n" + error;
  return {};
}

int AltitudeShown(int feet, bool metres) {
  if (feet == kNoAltitude) return kNoAltitude;
  return metres ? RoundHalfAway(feet * 0.3048) : feet;
}

}  // namespace kestra
