#pragma once
#include <cstdint>
#include <string>

#include "core/Geodesy.h"

namespace kestra {

// The active leg: where the aircraft is flying from and to, and the vertical profile toward
// the next altitude constraint. Written on the main thread under the plan lock; other
// threads read it as a copy (CKestraDoc::Leg()).
struct ActiveLeg {
  std::string activeKey;    // record key of the TO waypoint; empty = not navigating
  std::string activeIdent;  // the key without its two-character prefix
  GeoPoint activePos;
  GeoPoint legStart;    // FROM point; with an OBS course 50 nm beyond the waypoint
  GeoPoint obsLineEnd;  // with an OBS course 50 nm before the waypoint
  double desiredTrackTrue = kNoAngle;
  double obsCourseMag = kNoAngle;
  bool directToActive = false;
  bool approachMode = false;

  int vnavTargetAlt = kNoAltitude;
  int vnavAltAtActive = kNoAltitude;
  double vnavPathAngle = 0.0;  // radians, negative = descending
  GeoPoint vnavTargetPos;
  double vnavTargetDistNm = 0.0;

  // The TO waypoint's position while navigating to a record, else an empty point.
  GeoPoint ActiveWaypoint() const { return activeKey.empty() ? GeoPoint() : activePos; }
};

// What the per-tick step computes from the position and the active leg. Written under the
// navigation lock; read as a copy (CKestraDoc::Outputs()).
struct NavigationOutputs {
  double distToActiveNm = kNoDistance;
  double bearingToActiveMag = kNoAngle;
  double crossTrackNm = kNoDistance;  // positive when left of the course line
  double courseDeviationDeg = kNoAngle;
};

// Both halves at once, as a page or a log line reads them (each half copied under its lock).
struct NavigationState : ActiveLeg, NavigationOutputs {};

// One entry of the flight plan as a copy: for pages and the map, which must not hold the
// plan itself.
struct PlanLeg {
  std::string key;
  uint8_t state = 1;           // PlanEntry::State
  int altitude = kNoAltitude;  // feet
  GeoPoint position;           // empty until the entry's record is resolved
};

}  // namespace kestra
