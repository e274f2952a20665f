#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "core/Geodesy.h"
#include "core/Units.h"

namespace kestra {

// The flight-time log "kestra-log.txt": one line per flight, "date,take-off time,place,landing
// time,place,minutes,hours", detected from the ground speed in the display unit. The take-off
// part is written at take-off, the rest at landing (or when the program closes airborne).
class FlightLog {
 public:
  struct Settings {
    bool enabled = true;  // "LogEnable"
    int startSpeed = -1;  // "LogStartVal": take-off at this speed + 5
    int endSpeed = -1;    // "LogEndVal": landing at or below this speed
    DistanceUnit unit = DistanceUnit::kNauticalMiles;  // of both speeds ("GsUnit")
  };
  // Identifier of the nearest airport (or fix) to a position, empty for none.
  using PlaceName = std::function<std::string(const GeoPoint&)>;
  using Now = std::function<std::time_t()>;

  FlightLog(std::string path, Settings settings, PlaceName placeName,
            Now now = [] { return std::time(nullptr); });

  // Once per navigation step (finishing false) and once when the program closes (true).
  void Update(bool simulatorOn, double groundSpeedKt, const GeoPoint& gpsPosition, bool finishing);

  bool Airborne() const { return airborne_; }
  void SetSettings(const Settings& settings) { settings_ = settings; }

 private:
  void WriteTakeOff(const GeoPoint& position);
  void WriteLanding(const GeoPoint& position);
  // Appends to the log; false when the file cannot be opened. `atLineStart` tells whether
  // the file was empty or ended in a line feed.
  bool Append(const std::function<std::string(bool atLineStart)>& text);

  std::string path_;
  Settings settings_;
  PlaceName placeName_;
  Now now_;
  bool airborne_ = false;
  bool landedLogged_ = false;
  std::time_t takeoffTime_ = 0;
};

}  // namespace kestra
