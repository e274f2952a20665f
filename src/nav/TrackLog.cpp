/*
 * Records the flown track as points and break markers, hands new entries to the map, and converts
 * the track to and from text. The log's state is shared under one lock. Points hold seconds since
 * startTime_, which the first point sets and where zero means no start yet. drawnCount_ marks how
 * many entries the map has already taken.
 */
#include "nav/TrackLog.h"

#include <cstdio>
#include <cstring>

#include "core/ValueRange.h"
#include "platform/LocalTime.h"

namespace kestra {

namespace {

constexpr int kMinSecondsBetweenPoints = 5;
constexpr const char* kBreakLine = "00000000,000000,0.0,0.0,0,0,0\r\n";

}  // namespace

void TrackLog::AddPoint(const GeoPoint& position, int speedKt, int trackDeg, int altitudeFt) {
  if (!position.IsValid()) return;
  MutexLock lock(lock_);
  const std::time_t now = now_();
  const std::optional<TrackPoint>* last = entries_.empty() ? nullptr : &entries_.back();
  int elapsed = startTime_ ? static_cast<int>(now - startTime_) : 0;
  // A break as the last entry skips both tests, so the first point of a new segment is taken at
  // once, however soon or near it is.
  if (last && *last) {
    if (SamePlace((*last)->position, position)) return;
    if (elapsed - (*last)->seconds < kMinSecondsBetweenPoints) return;
  }
  // A pending break waits until a point has passed the tests above. The append may move the
  // vector's storage, so `last` must not be used after it.
  if (breakPending_ && last && *last) {
    entries_.emplace_back(std::nullopt);
    breakPending_ = false;
  }
  if (!startTime_) {
    startTime_ = now;
    elapsed = 0;
  }
  entries_.emplace_back(TrackPoint{elapsed, position, speedKt, trackDeg, altitudeFt});
}

void TrackLog::Clear() {
  MutexLock lock(lock_);
  entries_.clear();
  startTime_ = 0;
  drawnCount_ = 0;
  breakPending_ = false;
}

void TrackLog::MarkBreak() {
  MutexLock lock(lock_);
  breakPending_ = true;
}

std::string TrackLog::ToText() const {
  MutexLock lock(lock_);
  std::string text;
  for (const auto& entry : entries_) {
    if (!entry) {
      text += kBreakLine;
      continue;
    }
    std::tm t = LocalTime(startTime_ + entry->seconds);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d,%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    char line[160];
    // Six decimals of a degree keep about 0.1 m of latitude.
    std::snprintf(line, sizeof line, "%s,%lf,%lf,%d,%d,%d\r\n", stamp, entry->position.lat * kDegPerRad,
                  entry->position.lon * kDegPerRad, entry->speedKt, entry->trackDeg, entry->altitudeFt);
    text += line;
  }
  return text;
}

bool TrackLog::FromText(std::string_view text) {
  MutexLock lock(lock_);
  entries_.clear();
  startTime_ = 0;
  drawnCount_ = 0;
  breakPending_ = false;
  size_t start = 0;
  // A line counts only once its CR LF is found; text after the last one is not read.
  for (size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2) {
    std::string line(text.substr(start, end - start));
    if (line.empty() || line[0] == ';') continue;
    char date[16], time[16];
    double latDeg = 0, lonDeg = 0;
    int speed = 0, track = 0, altitude = 0;
    // The width 15 leaves room for the terminating zero in the 16-byte buffers. The lengths are
    // checked exactly afterwards, since the fields are cut at fixed columns below.
    if (std::sscanf(line.c_str(), "%15[^,],%15[^,],%lf,%lf,%d,%d,%d", date, time, &latDeg, &lonDeg, &speed, &track,
                    &altitude) != 7 ||
        std::strlen(date) != 8 || std::strlen(time) != 6)
      return DropAfterBadLine();
    // A point off the earth would draw a line across the map to nowhere.
    if (!ranges::kLatitude.Contains(latDeg) || !ranges::kLongitude.Contains(lonDeg)) return DropAfterBadLine();
    if (std::strcmp(date, "00000000") == 0) {
      entries_.emplace_back(std::nullopt);
      continue;
    }
    std::tm t{};
    if (std::sscanf(date, "%04d%02d%02d", &t.tm_year, &t.tm_mon, &t.tm_mday) != 3 ||
        std::sscanf(time, "%02d%02d%02d", &t.tm_hour, &t.tm_min, &t.tm_sec) != 3)
      return DropAfterBadLine();
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // The stamps are local time, and -1 lets mktime work out whether daylight saving time applied
    // then.
    t.tm_isdst = -1;
    std::time_t when = std::mktime(&t);
    if (when == static_cast<std::time_t>(-1)) return DropAfterBadLine();
    // The first point sets the start, so its own offset is 0; a point stamped 20 seconds later
    // gets 20.
    if (!startTime_) startTime_ = when;
    entries_.emplace_back(TrackPoint{static_cast<int>(when - startTime_),
                                     GeoPoint(latDeg * kRadPerDeg, lonDeg * kRadPerDeg), speed, track, altitude});
  }
  // The closing break keeps points recorded after the loading from being joined to the loaded
  // track.
  entries_.emplace_back(std::nullopt);
  return true;
}

bool TrackLog::DropAfterBadLine() {
  // Only the entries and the start time need dropping: FromText has already reset the drawn count
  // and the pending break.
  entries_.clear();
  startTime_ = 0;
  return false;
}

std::vector<GeoPoint> TrackLog::PointsSince() {
  MutexLock lock(lock_);
  std::vector<GeoPoint> points;
  for (size_t i = drawnCount_; i < entries_.size(); ++i)
    points.push_back(entries_[i] ? entries_[i]->position : GeoPoint());
  // Moving the mark makes the next call return only what was added since; after ResetDrawn the
  // whole track is returned again.
  drawnCount_ = entries_.size();
  return points;
}

void TrackLog::ResetDrawn() {
  MutexLock lock(lock_);
  drawnCount_ = 0;
}

std::vector<std::optional<TrackPoint>> TrackLog::Entries() const {
  MutexLock lock(lock_);
  return entries_;
}

TrackRecord TrackLog::Record() const {
  MutexLock lock(lock_);
  return {startTime_, entries_};
}

std::time_t TrackLog::StartTime() const {
  MutexLock lock(lock_);
  return startTime_;
}

}  // namespace kestra
