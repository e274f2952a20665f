/*
 * Keeps two records of a flight: a track of points in memory, loaded and saved as text, and a
 * flight-time log fed from a state callback. The navigation step appends points while commands
 * replace, clear or save the track and the map collects from it, so they share track_ under
 * trackLock_. A null track_ means there is no track.
 */
#include "nav/FlightRecorder.h"

#include "core/StringTable.h"
#include "platform/AtomicFile.h"

namespace kestra {

FlightRecorder::FlightRecorder(std::unique_ptr<FlightLog> flightLog, StateSource state, TrackLog::Now now)
    : flightLog_(std::move(flightLog)), state_(std::move(state)), now_(std::move(now)) {}

void FlightRecorder::AddTrackPoint(const GeoPoint& position, int groundSpeedKt, int trackMag, int altitudeFt) {
  MutexLock lock(trackLock_);
  if (!track_) track_ = std::make_unique<TrackLog>(now_);
  track_->AddPoint(position, groundSpeedKt, trackMag, altitudeFt);
}

void FlightRecorder::FlightLogStep() {
  FlightState s = state_();
  flightLog_->Update(s.simulatorOn, s.groundSpeedKt, s.gpsPosition, false);
}

void FlightRecorder::FinishFlightLog() {
  FlightState s = state_();
  flightLog_->Update(s.simulatorOn, s.groundSpeedKt, s.gpsPosition, true);
}

void FlightRecorder::MarkBreak() {
  MutexLock lock(trackLock_);
  if (track_) track_->MarkBreak();
}

void FlightRecorder::ClearTrack() {
  MutexLock lock(trackLock_);
  track_.reset();
  trackChanged_ = true;
}

void FlightRecorder::TrackingSwitched(bool on) {
  MutexLock lock(trackLock_);
  if (on && track_) track_->MarkBreak();
}

bool FlightRecorder::HasTrack() const {
  MutexLock lock(trackLock_);
  return track_ != nullptr;
}

std::string FlightRecorder::OpenTrackFile(const std::string& path) {
  std::string text;
  // The file is read before the lock is taken, so an unreadable file leaves the current track as
  // it was.
  if (std::error_code error; !ReadWholeFile(path, text, error)) return FileErrorText("open", path, error);
  MutexLock lock(trackLock_);
  track_ = std::make_unique<TrackLog>(now_);
  // Raised before parsing, because a bad format also ends with the old track gone and the map has
  // to learn of it.
  trackChanged_ = true;
  if (!track_->FromText(text)) {
    track_.reset();
    return LoadString(strings::kInvalidFormat);
  }
  return {};
}

std::string FlightRecorder::SaveTrackFile(const std::string& path) const {
  std::string text;
  {
    // The lock covers building the text but not the disk write, which would otherwise hold up the
    // map's thread.
    MutexLock lock(trackLock_);
    if (!track_) return LoadString(strings::kNoTrackToSave);
    text = track_->ToText();
  }
  if (std::error_code error; !WriteFileAtomically(path, text, error)) return FileErrorText("write", path, error);
  return {};
}

std::optional<TrackRecord> FlightRecorder::TrackCopy() const {
  MutexLock lock(trackLock_);
  if (!track_) return std::nullopt;
  return track_->Record();
}

bool FlightRecorder::TrackPointsSince(std::vector<GeoPoint>& positions, bool restart) {
  bool changed = trackChanged_.exchange(false);
  MutexLock lock(trackLock_);
  if (track_) {
    // Rewinding first makes PointsSince hand out the whole track again.
    if (restart) track_->ResetDrawn();
    std::vector<GeoPoint> points = track_->PointsSince();
    positions.insert(positions.end(), points.begin(), points.end());
  }
  return changed;
}

}  // namespace kestra
