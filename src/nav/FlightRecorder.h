#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nav/FlightLog.h"
#include "nav/NavigationHooks.h"
#include "nav/TrackLog.h"
#include "platform/Mutex.h"

namespace kestra {

// The two records of a flight: the track log (points for the map and ".trk" files) and the
// flight-time log. The navigation step feeds both through NavigationHooks; the document's track
// commands act on them. The track log exists from its first point (or a loaded file) on.
class FlightRecorder final : public NavigationHooks {
 public:
  // What the flight-time log needs of the document at each step.
  struct FlightState {
    bool simulatorOn = false;
    double groundSpeedKt = 0;
    GeoPoint gpsPosition;
  };
  using StateSource = std::function<FlightState()>;

  FlightRecorder(std::unique_ptr<FlightLog> flightLog, StateSource state,
                 TrackLog::Now now = [] { return std::time(nullptr); });

  // NavigationHooks; the track calls take the track lock.
  void AddTrackPoint(const GeoPoint& position, int groundSpeedKt, int trackMag, int altitudeFt) override;
  void FlightLogStep() override;
  void MarkBreak() override;

  // The program closes: a flight still airborne gets its landing part.
  void FinishFlightLog();

  // "Clear": the track is deleted.
  void ClearTrack();
  // "Enable": switching tracking on breaks an existing track, so the next point starts a
  // new segment.
  void TrackingSwitched(bool on);
  bool HasTrack() const;
  // Loads a ".trk" file in place of the track; an error text ("Invalid format!", or the
  // file's problem), empty on success.
  std::string OpenTrackFile(const std::string& path);
  // Writes the track to a file (replacing it atomically); "No track to save" without one.
  std::string SaveTrackFile(const std::string& path) const;
  // A copy of the track, for writing it in other programs' formats; none without a track.
  std::optional<TrackRecord> TrackCopy() const;
  // For the map: true once after the track was deleted or replaced. With a track, `positions`
  // receives its points not yet taken (all of them with `restart`).
  bool TrackPointsSince(std::vector<GeoPoint>& positions, bool restart);

  FlightLog& Log() { return *flightLog_; }

 private:
  // Guards the track: the navigation step and the track commands write it on the main thread,
  // the map reads it on its render thread.
  mutable Mutex trackLock_;
  std::unique_ptr<FlightLog> flightLog_;
  StateSource state_;
  TrackLog::Now now_;
  std::unique_ptr<TrackLog> track_ KESTRA_GUARDED_BY(trackLock_);
  std::atomic<bool> trackChanged_{false};
};

}  // namespace kestra
