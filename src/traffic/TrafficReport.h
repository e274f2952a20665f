#pragma once
#include <compare>
#include <cstdint>
#include <string>

#include "core/Geodesy.h"

namespace kestra {

// "No vertical speed", like the other sentinels.
inline constexpr int kNoClimb = kNoAltitude;

// Who a target is. ICAO addresses are one name space whichever box heard them, so an aircraft
// that FLARM and ADS-B both report is one target; other addresses are the sender's own.
struct TrafficId {
  enum class Space : uint8_t { kIcao, kAdsbOther, kFlarm };
  Space space = Space::kIcao;
  uint32_t address = 0;

  friend constexpr auto operator<=>(const TrafficId&, const TrafficId&) = default;
};

// The FLARM alarm that $PFLAU reports: one record of its own, shown when no $PFLAA target
// carries that alarm (a bearingless transponder alarm, an older FLARM without $PFLAA).
inline constexpr TrafficId kFlarmAlarmId{TrafficId::Space::kFlarm, 0xFFFFFFFFu};

enum class TrafficOrigin : uint8_t { kGdl90, kFlarm };

// What a target is, for its symbol.
enum class TrafficKind : uint8_t {
  kUnknown, kLight, kLarge, kHeavy, kRotorcraft, kGlider, kTowPlane, kBalloon, kParachute,
  kHangGlider, kParaglider, kUltralight, kUav, kSurfaceVehicle, kObstacle,
};

// Where a report puts the target.
enum class TrafficPlacement : uint8_t {
  kNone,             // heard, but without a place (ADS-B without a position)
  kAbsolute,         // latitude and longitude
  kNorthEast,        // metres north and east of the ownship (FLARM)
  kRelativeBearing,  // bearing from the ownship's track and a distance (FLARM's alarm)
  kRangeOnly,        // a distance alone (FLARM's transponder targets)
};

// One report of one target, from either kind of box. Units as in the engine: radians for
// positions, degrees true for tracks, knots, feet and feet per minute.
struct TrafficReport {
  TrafficId id;
  TrafficOrigin origin = TrafficOrigin::kGdl90;
  TrafficKind kind = TrafficKind::kUnknown;
  std::string callsign;  // empty when the box sends none
  TrafficPlacement placement = TrafficPlacement::kNone;
  GeoPoint position;              // kAbsolute
  double northM = 0, eastM = 0;   // kNorthEast
  double relativeBearingDeg = 0;  // kRelativeBearing, from the ownship's track, right positive
  double rangeM = 0;              // kRelativeBearing and kRangeOnly
  int pressureAltitudeFt = kNoAltitude;  // ADS-B: the target's altitude at 1013.25 hPa
  int relativeAltitudeFt = kNoAltitude;  // FLARM: above the ownship, positive up
  double trackDeg = kNoAngle;            // true
  bool trackIsMagnetic = false;          // the box sent a magnetic heading
  double speedKt = kNoAngle;
  int verticalSpeedFpm = kNoClimb;
  bool airborne = true;
  int alarmLevel = 0;      // FLARM's 0 to 3
  bool boxAlert = false;   // the GDL 90 box flags a traffic alert for this target
  // kFlarmAlarmId only: the address of the $PFLAA target the alarm is about, when it names one.
  bool alarmNamesTarget = false;
  uint32_t alarmTargetAddress = 0;
};

// What the GDL 90 box says of the aircraft it is in.
struct OwnshipReport {
  TrafficId id;  // address 0: the box knows none
  bool hasPosition = false;
  GeoPoint position;
  int pressureAltitudeFt = kNoAltitude;
};

}  // namespace kestra
