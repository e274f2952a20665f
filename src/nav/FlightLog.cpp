/*
 * Watches the rounded ground speed for a take-off and then a landing, and writes each as one half
 * of a log line. The take-off half leaves its line open, and the landing half completes it. Append
 * looks at the file's last byte so that each half can tell whether a line is open.
 */
#include "nav/FlightLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "core/Numbers.h"
#include "core/Units.h"
#include "platform/LocalTime.h"
#include "platform/RegularFile.h"

namespace kestra {

namespace {

constexpr int kTakeOffMargin = 5;

std::string Format(const char* format, auto... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string DateText(const std::tm& t) { return Format("%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday); }
std::string TimeText(const std::tm& t) { return Format("%02d:%02d", t.tm_hour, t.tm_min); }

}  // namespace

FlightLog::FlightLog(std::string path, Settings settings, PlaceName placeName, Now now)
    : path_(std::move(path)), settings_(settings), placeName_(std::move(placeName)), now_(std::move(now)) {}

void FlightLog::Update(bool simulatorOn, double groundSpeedKt, const GeoPoint& gpsPosition, bool finishing) {
  // Without a usable speed and position nothing changes, so a flight in progress stays airborne
  // until the next good step.
  if (simulatorOn || !settings_.enabled || groundSpeedKt == kNoAngle || !gpsPosition.IsValid()) return;
  const int speed = RoundHalfAway(ToDisplayUnit(groundSpeedKt, settings_.unit));
  if (!airborne_) {
    if (speed >= settings_.startSpeed) {
      if (takeoffTime_ == 0) takeoffTime_ = now_();
      // With a start speed of 30 the flight clock starts at 30, but the entry waits for 35, so a
      // brief touch of 30 writes nothing.
      if (speed >= settings_.startSpeed + kTakeOffMargin) {
        WriteTakeOff(gpsPosition);
        landedLogged_ = false;
        airborne_ = true;
      }
    }
  } else if (!landedLogged_ && (finishing || speed <= settings_.endSpeed)) {
    WriteLanding(gpsPosition);
    airborne_ = false;
    landedLogged_ = true;
    takeoffTime_ = 0;
  }
}

void FlightLog::WriteTakeOff(const GeoPoint& position) {
  std::tm t = LocalTime(now_());
  std::string part = DateText(t) + "," + TimeText(t) + "," + (placeName_ ? placeName_(position) : "");
  // The text ends without a line feed because the landing is added to the same line. A line still
  // open from before is closed first.
  Append([&](bool atLineStart) { return atLineStart ? part : "\r\n" + part; });
}

void FlightLog::WriteLanding(const GeoPoint& position) {
  const std::time_t now = now_();
  std::tm t = LocalTime(now);
  std::string flightTime;
  if (takeoffTime_ != 0) {
    long seconds = static_cast<long>(now - takeoffTime_);
    // Both values round up: 3601 s gives 61 minutes, then 66 / 6 = 11 tenths, written as 1.1
    // hours.
    long minutes = (seconds + 59) / 60;
    long tenths = (minutes + 5) / 6;
    flightTime = Format("%ld,%.1lf", minutes, tenths * 0.1);
  }
  std::string place = placeName_ ? placeName_(position) : "";
  std::string tail = TimeText(t) + "," + place + "," + flightTime + "\r\n";
  // At a line start there is no take-off half to complete, so the date and two empty fields keep
  // the landing time in its column.
  Append([&](bool atLineStart) { return atLineStart ? DateText(t) + ",,," + tail : "," + tail; });
}

bool FlightLog::Append(const std::function<std::string(bool atLineStart)>& text) {
  std::error_code error;
  int fd = OpenRegularFileForAppending(path_, 0644, error);
  if (fd < 0) return false;
  off_t size = ::lseek(fd, 0, SEEK_END);
  // An empty file, or one whose last byte cannot be read, counts as being at a line start.
  char last = '\n';
  if (size > 0 && ::pread(fd, &last, 1, size - 1) != 1) last = '\n';
  std::string bytes = text(size <= 0 || last == '\n');
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return ok;
}

}  // namespace kestra
