#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geodesy.h"
#include "platform/Mutex.h"

namespace kestra {

struct TrackPoint {
  int seconds = 0;  // since the track's start time
  GeoPoint position;
  int speedKt = 0;
  int trackDeg = 0;  // magnetic
  int altitudeFt = 0;
};

// A copy of a track: its start time and its entries, a break as std::nullopt.
struct TrackRecord {
  std::time_t startTime = 0;
  std::vector<std::optional<TrackPoint>> entries;
};

// Where the aircraft has been: at most one point every 5 seconds, in segments separated by
// breaks, kept for the map and for ".trk" files. Safe to use from the main thread while the
// map reads on another.
class TrackLog {
 public:
  using Now = std::function<std::time_t()>;
  explicit TrackLog(Now now = [] { return std::time(nullptr); }) : now_(std::move(now)) {}

  void AddPoint(const GeoPoint& position, int speedKt, int trackDeg, int altitudeFt);
  void Clear();
  // The next point starts a new segment.
  void MarkBreak();
  // The ".trk" text: one line per point, "00000000,000000,0.0,0.0,0,0,0" for a break.
  std::string ToText() const;
  // Replaces the track with a ".trk" text; on a malformed line the track is left empty and the
  // result is false.
  bool FromText(std::string_view text);
  // Positions of the entries the map has not taken yet (a break as an empty point).
  std::vector<GeoPoint> PointsSince();
  void ResetDrawn();

  // A copy of the entries (a break is std::nullopt), for tools and tests.
  std::vector<std::optional<TrackPoint>> Entries() const;
  std::time_t StartTime() const;
  TrackRecord Record() const;

 private:
  // A malformed line leaves the track empty; false.
  bool DropAfterBadLine() KESTRA_REQUIRES(lock_);

  Now now_;
  mutable Mutex lock_;
  std::time_t startTime_ KESTRA_GUARDED_BY(lock_) = 0;
  std::vector<std::optional<TrackPoint>> entries_ KESTRA_GUARDED_BY(lock_);
  size_t drawnCount_ KESTRA_GUARDED_BY(lock_) = 0;
  bool breakPending_ KESTRA_GUARDED_BY(lock_) = false;
};

}  // namespace kestra
