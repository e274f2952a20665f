#pragma once
#include "core/Geodesy.h"

namespace kestra {

// Where the navigation step hands its track points and flight-log steps (the track log and
// the flight-time log plug in here). An implementation guards its own state: the map reads
// the track on its render thread.
class NavigationHooks {
 public:
  virtual ~NavigationHooks() = default;
  // Creates the track log when there is none, adds the point.
  virtual void AddTrackPoint(const GeoPoint& position, int groundSpeedKt, int trackMag, int altitudeFt) = 0;
  // Once per navigation step after the track point.
  virtual void FlightLogStep() = 0;
  // The simulated aircraft jumped; the next point starts a new line (only when a track log
  // exists).
  virtual void MarkBreak() {}
};

}  // namespace kestra
