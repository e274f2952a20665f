#pragma once
#include <memory>
#include <mutex>

#include "nav/FlightLog.h"
#include "nav/NavigationHooks.h"
#include "nav/TrackLog.h"

namespace kestra {

// The track log and the flight-time log as the navigation step feeds them. The track exists
// from its first point (or a loaded file) until it is cleared.
class TrackRecorder : public NavigationHooks {
 public:
  TrackRecorder(std::mutex& trackLock, std::unique_ptr<FlightLog> flightLog, std::function<bool()> simulatorOn,
                std::function<double()> groundSpeed, std::function<GeoPoint()> position);
  // Closing: a flight in progress gets its landing line.
  ~TrackRecorder() override;

  void AddTrackPoint(const GeoPoint& position, int groundSpeedKt, int trackMag, int altitudeFt) override;
  void FlightLogStep() override;
  void MarkBreak() override;

  // Under the track lock.
  bool HasTrack() const { return track_ != nullptr; }
  void Clear() { track_.reset(); }
  std::string Text() const { return track_ ? track_->ToText() : std::string(); }
  // Replaces the track with a file's text; false (and no track) when it is malformed.
  bool Load(std::string_view text);
  std::mutex& Lock() { return lock_; }

 private:
  std::mutex& lock_;
  std::unique_ptr<TrackLog> track_;
  std::unique_ptr<FlightLog> flightLog_;
  std::function<bool()> simulatorOn_;
  std::function<double()> groundSpeed_;
  std::function<GeoPoint()> position_;
};

}  // namespace kestra
