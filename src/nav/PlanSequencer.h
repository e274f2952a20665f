#pragma once
#include "core/Geodesy.h"
#include "nav/FlightPlan.h"

namespace kestra {

// The next altitude constraint from the active entry on, and the distance to it along the
// route from the aircraft.
struct AltitudeConstraint {
  int altitude = kNoAltitude;
  GeoPoint position;
  double distanceNm = 0.0;
  bool atActive = false;  // the constraint is the active waypoint's own
};

// Chooses the active (TO) entry of the plan for an aircraft at `p` on magnetic `track`.
// Entries within 1 nm, or flown past within 3 nm toward the next one, become passed; with
// auto-sequence the entry nearest the nose (scored by angle off the track and distance) wins.
// `leg` receives the start of the new leg, or stays empty when the leg is unchanged.
// Null when the plan is empty or an entry has no record.
PlanEntry* FindActive(FlightPlan& plan, const GeoPoint& p, double track, GeoPoint& leg,
                      const RecordService& directions);

AltitudeConstraint NextAltitudeConstraint(FlightPlan& plan, const GeoPoint& p, const PlanEntry& active);

}  // namespace kestra
