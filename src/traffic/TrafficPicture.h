#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "traffic/TrafficReport.h"

namespace kestra {

// The aircraft Kestra is in, as the navigation knows it this tick.
struct OwnshipState {
  GeoPoint position;
  double trackTrueDeg = kNoAngle;
  double speedKt = kNoAngle;
  // The receiver's altitude: ADS-B altitudes are compared with it when the box gives no
  // pressure altitude of its own.
  int altitudeFt = kNoAltitude;
  // West positive, for targets that send a magnetic heading.
  double magneticVariationDeg = 0;
};

// What the pilot chose to see.
struct TrafficFilter {
  int bandFt = 0;  // targets more than this above or below are left out (alerts never); 0: all
  bool alertsOn = true;
};

enum class TrafficThreat : uint8_t { kOther, kProximate, kAlert };

// One target as the pages show it this tick.
struct TrafficTarget {
  TrafficId id;
  TrafficOrigin origin = TrafficOrigin::kGdl90;
  TrafficKind kind = TrafficKind::kUnknown;
  std::string callsign;
  bool placed = false;  // `position` holds where to draw it
  GeoPoint position;
  bool ring = false;    // no bearing: a ring of `distanceNm` around the ownship
  double distanceNm = kNoDistance;
  double bearingTrueDeg = kNoAngle;
  int altitudeFt = kNoAltitude;          // pressure altitude (ADS-B) or the ownship's plus the relative
  int relativeAltitudeFt = kNoAltitude;  // positive above
  double trackTrueDeg = kNoAngle;
  double speedKt = kNoAngle;
  int verticalSpeedFpm = kNoClimb;
  int alarmLevel = 0;
  bool boxAlert = false;
  bool airborne = true;
  bool closing = false;
  TrafficThreat threat = TrafficThreat::kOther;
  double ageS = 0;
  bool fading = false;  // not heard for 10 s
};

struct TrafficAlert {
  TrafficTarget target;
  int clock = 0;  // 1 to 12 o'clock from the ownship's track; 0 when bearing or track is unknown
};

struct TrafficPicture {
  std::vector<TrafficTarget> targets;  // nearest first; those without a distance last
  std::optional<TrafficAlert> alert;
};

// The threat rule: an alert for FLARM alarm level 2 or more, for the box's own traffic alert,
// or for an airborne target within 0.5 nm and 500 ft that is closing; proximate within 6 nm
// and 1200 ft; otherwise other. An unknown relative altitude counts as level with the ownship,
// an unknown distance as far away.
inline constexpr double kProximateNm = 6.0;
inline constexpr int kProximateFt = 1200;
inline constexpr double kAlertNm = 0.5;
inline constexpr int kAlertFt = 500;
TrafficThreat ThreatOf(const TrafficTarget& target);

// The clock position (1 to 12) of a bearing seen from a track; 0 when either is unknown.
int ClockPosition(double bearingTrueDeg, double trackTrueDeg);

}  // namespace kestra
