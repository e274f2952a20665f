#pragma once
#include <memory>
#include <string>

#include "core/Geodesy.h"
#include "navdb/NavRecord.h"

namespace kestra {

// The active leg and what the navigation step computes from it. The leg members belong to
// the plan lock, the outputs to the navigation lock.
struct NavigationState {
  // Active leg.
  std::string activeKey;    // record key of the TO waypoint; empty = not navigating
  std::string activeIdent;  // the key without its two-character prefix
  GeoPoint activePos;
  GeoPoint legStart;    // FROM point; with an OBS course 50 nm beyond the waypoint
  GeoPoint obsLineEnd;  // with an OBS course 50 nm before the waypoint
  double desiredTrackTrue = kNoAngle;
  double obsCourseMag = kNoAngle;
  std::unique_ptr<NavRecord> directToRecord;
  bool directToActive = false;
  bool approachMode = false;

  // Outputs.
  double distToActiveNm = kNoDistance;
  double bearingToActiveMag = kNoAngle;
  double crossTrackNm = kNoDistance;  // positive when left of the course line
  double courseDeviationDeg = kNoAngle;

  // Vertical profile toward the next altitude constraint.
  int vnavTargetAlt = kNoAltitude;
  int vnavAltAtActive = kNoAltitude;
  double vnavPathAngle = 0.0;  // radians, negative = descending
  GeoPoint vnavTargetPos;
  double vnavTargetDistNm = 0.0;

  void ClearOutputs() {
    distToActiveNm = kNoDistance;
    bearingToActiveMag = kNoAngle;
    crossTrackNm = kNoDistance;
    courseDeviationDeg = kNoAngle;
  }

  // Everything back to "not navigating" (the direct-to record is kept until replaced).
  void Reset() {
    ClearOutputs();
    activeKey.clear();
    activeIdent.clear();
    activePos.Reset();
    legStart.Reset();
    obsLineEnd.Reset();
    desiredTrackTrue = kNoAngle;
    obsCourseMag = kNoAngle;
    directToActive = false;
    approachMode = false;
    vnavTargetAlt = kNoAltitude;
    vnavAltAtActive = kNoAltitude;
    vnavPathAngle = 0.0;
    vnavTargetPos.Reset();
    vnavTargetDistNm = 0.0;
  }
};

}  // namespace kestra
