#pragma once
#include "core/Geodesy.h"
#include "display/instruments/GuidanceValues.h"
#include "display/instruments/HsiGeometry.h"

namespace kestra {

// What the instruments show on one paint, taken from the document by the view: the track and
// bearing in degrees magnetic, the cross-track in nm (kNoDistance none), the approach inputs
// while the approach guidance is active and the profile toward the next altitude constraint.
struct InstrumentReadings {
  double track = kNoAngle;
  double bearing = kNoAngle;
  double crossTrackNm = kNoDistance;
  DistanceUnit unit = DistanceUnit::kNauticalMiles;  // of the texts
  bool approachActive = false;
  ApproachInputs approach;
  VnavInputs vnav;  // targetAltitudeFt kNoAltitude: no constraint ahead
};

}  // namespace kestra
