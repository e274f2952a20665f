/*
 * Converts decoded GDL 90 and FLARM messages into the common report, changing units on the way. A
 * field is filled when the message marks it present; otherwise it mostly keeps the report's
 * default, such as kNoAltitude, which readers take as "unknown". The identity chosen here decides
 * which reports are merged into one target.
 */
#include "traffic/TrafficReports.h"

#include <cmath>

namespace kestra {

namespace {

// A knot is 1852 m per hour, so 10 m/s is about 19.4 kt.
constexpr double kKnotsPerMs = 3600.0 / 1852.0;
constexpr double kFpmPerMs = kFeetPerMetre * 60.0;

// The address types outside the two ICAO ones go to a separate space, so an equal number there
// does not merge with an ICAO aircraft.
TrafficId Gdl90Id(const gdl90::TargetReport& r) {
  const bool icao = r.addressType == gdl90::kAdsbIcao || r.addressType == gdl90::kTisbIcao;
  return {icao ? TrafficId::Space::kIcao : TrafficId::Space::kAdsbOther, r.address};
}

// Several categories share a symbol; a number not listed, such as 0 or 8, gives kUnknown.
TrafficKind KindOfEmitter(uint8_t category) {
  switch (category) {
    case 1: return TrafficKind::kLight;
    case 2:
    case 3:
    case 4:
    case 6: return TrafficKind::kLarge;
    case 5: return TrafficKind::kHeavy;
    case 7: return TrafficKind::kRotorcraft;
    case 9: return TrafficKind::kGlider;
    case 10: return TrafficKind::kBalloon;
    case 11: return TrafficKind::kParachute;
    case 12: return TrafficKind::kUltralight;
    case 14: return TrafficKind::kUav;
    case 17:
    case 18: return TrafficKind::kSurfaceVehicle;
    case 19:
    case 20:
    case 21: return TrafficKind::kObstacle;
    default: return TrafficKind::kUnknown;
  }
}

// FLARM numbers its types differently from GDL 90: 1 is a glider here but a light aircraft above,
// so the two tables can't be exchanged.
TrafficKind KindOfFlarmType(int type) {
  switch (type) {
    case 1: return TrafficKind::kGlider;
    case 2:
    case 5:
    case 8: return TrafficKind::kLight;
    case 3: return TrafficKind::kRotorcraft;
    case 4: return TrafficKind::kParachute;
    case 6: return TrafficKind::kHangGlider;
    case 7: return TrafficKind::kParaglider;
    case 9: return TrafficKind::kLarge;
    case 11:
    case 12: return TrafficKind::kBalloon;
    case 13: return TrafficKind::kUav;
    case 15: return TrafficKind::kObstacle;
    default: return TrafficKind::kUnknown;
  }
}

int Feet(double metres) { return static_cast<int>(std::lround(metres * kFeetPerMetre)); }

}  // namespace

TrafficReport TrafficFromGdl90(const gdl90::TargetReport& r) {
  TrafficReport t;
  t.id = Gdl90Id(r);
  t.origin = TrafficOrigin::kGdl90;
  t.kind = KindOfEmitter(r.emitterCategory);
  t.callsign = r.callsign;
  if (r.hasPosition) {
    t.placement = TrafficPlacement::kAbsolute;
    // The message has degrees, GeoPoint is given radians.
    t.position = GeoPoint(r.latitudeDeg * kRadPerDeg, r.longitudeDeg * kRadPerDeg);
  }
  if (r.hasAltitude) t.pressureAltitudeFt = r.pressureAltitudeFt;
  if (r.trackKind != gdl90::TrackKind::kNone) {
    t.trackDeg = r.trackDeg;
    // The angle is copied as sent; the flag tells the reader that variation still has to be
    // applied.
    t.trackIsMagnetic = r.trackKind == gdl90::TrackKind::kMagneticHeading;
  }
  if (r.hasHorizontalVelocity) t.speedKt = r.horizontalVelocityKt;
  if (r.hasVerticalVelocity) t.verticalSpeedFpm = r.verticalVelocityFpm;
  t.airborne = r.airborne;
  // Other non-zero status values do not count as an alert.
  t.boxAlert = r.alertStatus == 1;
  return t;
}

OwnshipReport OwnshipFromGdl90(const gdl90::TargetReport& r) {
  OwnshipReport o;
  o.id = Gdl90Id(r);
  o.hasPosition = r.hasPosition;
  if (r.hasPosition) o.position = GeoPoint(r.latitudeDeg * kRadPerDeg, r.longitudeDeg * kRadPerDeg);
  if (r.hasAltitude) o.pressureAltitudeFt = r.pressureAltitudeFt;
  return o;
}

TrafficReport TrafficFromFlarm(const flarm::Target& f) {
  TrafficReport t;
  // An ICAO address shares its space with ADS-B, so the same aircraft heard both ways gets one
  // identity.
  t.id = {f.idType == flarm::kIcaoId ? TrafficId::Space::kIcao : TrafficId::Space::kFlarm, f.id};
  t.origin = TrafficOrigin::kFlarm;
  t.kind = KindOfFlarmType(f.aircraftType);
  // Without an east part the north field carries the bare distance: -1500 there becomes a range of
  // 1500 m, with no direction.
  if (f.hasEast) {
    t.placement = TrafficPlacement::kNorthEast;
    t.northM = f.relativeNorthM;
    t.eastM = f.relativeEastM;
  } else {
    t.placement = TrafficPlacement::kRangeOnly;
    t.rangeM = std::fabs(f.relativeNorthM);
  }
  if (f.hasVertical) t.relativeAltitudeFt = Feet(f.relativeVerticalM);
  if (f.hasTrack) t.trackDeg = f.trackDeg;
  if (f.hasSpeed) t.speedKt = f.groundSpeedMs * kKnotsPerMs;
  // 1 m/s is about 197 fpm.
  if (f.hasClimb) t.verticalSpeedFpm = static_cast<int>(std::lround(f.climbRateMs * kFpmPerMs));
  t.alarmLevel = f.alarmLevel;
  return t;
}

std::optional<TrafficReport> TrafficFromFlarmAlarm(const flarm::Status& s) {
  // Obstacles and alert zones are not aircraft, so they give no report.
  if (s.alarmType == flarm::kObstacleAlarm || s.alarmType >= flarm::kFirstAlertZone) return std::nullopt;
  TrafficReport t;
  t.id = kFlarmAlarmId;
  t.origin = TrafficOrigin::kFlarm;
  t.alarmLevel = s.alarmLevel;
  // Without a distance the placement stays kNone, and a bearing alone is not passed on.
  if (s.hasDistance) {
    t.rangeM = s.relativeDistanceM;
    t.placement = s.hasBearing ? TrafficPlacement::kRelativeBearing : TrafficPlacement::kRangeOnly;
    // Copied whether or not there is a bearing; the placement tells if it may be read.
    t.relativeBearingDeg = s.relativeBearingDeg;
  }
  if (s.hasVertical) t.relativeAltitudeFt = Feet(s.relativeVerticalM);
  // The report's own ID stays kFlarmAlarmId, so the address of the aircraft concerned travels
  // separately, for matching with its $PFLAA target.
  if (s.hasId) {
    t.alarmNamesTarget = true;
    t.alarmTargetAddress = s.id;
  }
  return t;
}

}  // namespace kestra
