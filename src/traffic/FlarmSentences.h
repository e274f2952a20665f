#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestra::flarm {

// The two traffic sentences of FLARM's public data-port document, as FLARM devices and
// the receivers that copy them (PowerFLARM, SoftRF, PilotAware, Stratux) send them beside the
// GPS sentences. Each parser takes one whole sentence with its "*hh" checksum; a wrong
// checksum, a missing field or a value out of its range gives nothing.

// Alarm levels of both sentences.
inline constexpr int kNoAlarm = 0;
inline constexpr int kLowAlarm = 1;        // 13 to 18 s to impact
inline constexpr int kImportantAlarm = 2;  // 9 to 12 s
inline constexpr int kUrgentAlarm = 3;     // 0 to 8 s

// Alarm types of $PFLAU (hexadecimal in the sentence).
inline constexpr int kAircraftAlarm = 2;
inline constexpr int kObstacleAlarm = 3;
inline constexpr int kTrafficAdvisory = 4;
inline constexpr int kFirstAlertZone = 0x40;  // 0x41 and up: alert zones (skydivers, airfields)

// ID types of $PFLAA.
inline constexpr int kRandomId = 0;
inline constexpr int kIcaoId = 1;
inline constexpr int kFlarmId = 2;

// $PFLAU: the device's state and its most urgent alarm.
struct Status {
  int devicesReceived = 0;
  bool transmitting = false;
  int gpsState = 0;  // 0 none, 1 on the ground, 2 airborne
  bool powerOk = false;
  int alarmLevel = kNoAlarm;
  bool hasBearing = false;
  double relativeBearingDeg = 0;  // from the ground track, positive to the right
  int alarmType = 0;
  bool hasVertical = false;
  double relativeVerticalM = 0;  // positive above
  bool hasDistance = false;
  double relativeDistanceM = 0;
  bool hasId = false;
  uint32_t id = 0;
};

// $PFLAA: one aircraft around. A target without a bearing (transponder only) gives its distance
// as `relativeNorthM` and no east value.
struct Target {
  int alarmLevel = kNoAlarm;
  double relativeNorthM = 0;
  bool hasEast = false;
  double relativeEastM = 0;
  bool hasVertical = false;
  double relativeVerticalM = 0;
  int idType = kRandomId;
  uint32_t id = 0;
  bool hasTrack = false;
  double trackDeg = 0;  // true ground track
  bool hasSpeed = false;
  double groundSpeedMs = 0;
  bool hasClimb = false;
  double climbRateMs = 0;
  int aircraftType = 0;  // 0 to 15, as the sentence's hexadecimal digit
};

std::optional<Status> ParsePflau(std::string_view sentence);
std::optional<Target> ParsePflaa(std::string_view sentence);

// True for a sentence that starts "$PFLAU," or "$PFLAA," (checksum not yet checked).
bool IsFlarmTrafficSentence(std::string_view sentence);

}  // namespace kestra::flarm
