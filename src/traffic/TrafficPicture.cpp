/*
 * Rates a target's threat and turns a bearing into a clock position, both from their arguments
 * alone.
 */
#include "traffic/TrafficPicture.h"

#include <cmath>
#include <cstdlib>

#include "core/Numbers.h"

namespace kestra {

namespace {

bool Within(int relativeAltitudeFt, int bandFt) {
  return relativeAltitudeFt == kNoAltitude || std::abs(relativeAltitudeFt) <= bandFt;
}

}  // namespace

TrafficThreat ThreatOf(const TrafficTarget& t) {
  // Comes before the distance test, so a box's own alarm counts even for a target without a
  // distance.
  if (t.alarmLevel >= 2 || t.boxAlert) return TrafficThreat::kAlert;
  if (t.distanceNm == kNoDistance) return TrafficThreat::kOther;
  if (t.airborne && t.closing && t.distanceNm <= kAlertNm && Within(t.relativeAltitudeFt, kAlertFt))
    return TrafficThreat::kAlert;
  if (t.distanceNm <= kProximateNm && Within(t.relativeAltitudeFt, kProximateFt)) return TrafficThreat::kProximate;
  return TrafficThreat::kOther;
}

int ClockPosition(double bearingTrueDeg, double trackTrueDeg) {
  if (bearingTrueDeg == kNoAngle || trackTrueDeg == kNoAngle) return 0;
  const double relative = PositiveModulo(bearingTrueDeg - trackTrueDeg, 360.0);
  // Rounds to the nearest hour: bearing 10 on track 20 is 350 degrees, 11.67, so 12, which the
  // remainder turns to 0 and the next line back to 12.
  const int clock = static_cast<int>(std::lround(relative / 30.0)) % 12;
  return clock == 0 ? 12 : clock;
}

}  // namespace kestra
