/*
 * Passes navigation data on to a track log, created when needed, and to an optional flight log.
 * The flight log's inputs are fetched through the callbacks at each step. No method locks the
 * mutex; it is only handed out through Lock() for callers to hold.
 */
#include "app/TrackRecorder.h"

#include <utility>

namespace kestra {

TrackRecorder::TrackRecorder(std::mutex& trackLock, std::unique_ptr<FlightLog> flightLog,
                             std::function<bool()> simulatorOn, std::function<double()> groundSpeed,
                             std::function<GeoPoint()> position)
    : lock_(trackLock),
      flightLog_(std::move(flightLog)),
      simulatorOn_(std::move(simulatorOn)),
      groundSpeed_(std::move(groundSpeed)),
      position_(std::move(position)) {}

TrackRecorder::~TrackRecorder() {
  // The last argument is true only here, which marks the final update. The callbacks are still
  // called at this point, so whatever they read must outlive the recorder.
  if (flightLog_) flightLog_->Update(simulatorOn_(), groundSpeed_(), position_(), true);
}

void TrackRecorder::AddTrackPoint(const GeoPoint& position, int groundSpeedKt, int trackMag, int altitudeFt) {
  if (!track_) track_ = std::make_unique<TrackLog>();
  track_->AddPoint(position, groundSpeedKt, trackMag, altitudeFt);
}

void TrackRecorder::FlightLogStep() {
  if (flightLog_) flightLog_->Update(simulatorOn_(), groundSpeed_(), position_(), false);
}

void TrackRecorder::MarkBreak() {
  // With no track there is nothing to interrupt, and the break is not remembered for a later one.
  if (track_) track_->MarkBreak();
}

bool TrackRecorder::Load(std::string_view text) {
  // The earlier track is dropped before the text is read, so a malformed file does not bring it
  // back.
  track_ = std::make_unique<TrackLog>();
  if (track_->FromText(text)) return true;
  // Removes the partly filled log, so that HasTrack reports false and Text returns an empty
  // string.
  track_.reset();
  return false;
}

}  // namespace kestra
