#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kestra {

// The messages of a GDL 90 stream that Kestra reads, decoded field by field with the scalings
// of Garmin's public interface document (560-1058-00 rev. A). Every decoder checks the ID and
// the exact length of its message and gives nothing for another; other messages are skipped.
namespace gdl90 {

inline constexpr uint8_t kHeartbeat = 0;
inline constexpr uint8_t kOwnshipReport = 10;
inline constexpr uint8_t kOwnshipGeoAltitude = 11;
inline constexpr uint8_t kTrafficReport = 20;
// Stratux (and the iLevil boxes it copies) sends its attitude as message 0x4C, sub-ID 0x45.
inline constexpr uint8_t kAhrsReport = 0x4C;

inline constexpr size_t kHeartbeatLength = 7;
inline constexpr size_t kReportLength = 28;
inline constexpr size_t kGeoAltitudeLength = 5;
inline constexpr size_t kAhrsMinimumLength = 10;  // ID, sub-ID, type, version, roll, pitch, heading

// Address types of a report.
inline constexpr uint8_t kAdsbIcao = 0;
inline constexpr uint8_t kAdsbSelfAssigned = 1;
inline constexpr uint8_t kTisbIcao = 2;
inline constexpr uint8_t kTisbTrackFile = 3;
inline constexpr uint8_t kSurfaceVehicle = 4;
inline constexpr uint8_t kGroundBeacon = 5;

// The kind of the track field of a report.
enum class TrackKind : uint8_t { kNone = 0, kTrueTrack = 1, kMagneticHeading = 2, kTrueHeading = 3 };

struct Heartbeat {
  bool gpsPositionValid = false;
  bool maintenanceRequired = false;
  bool ident = false;
  bool addressTalkback = false;
  bool gpsBatteryLow = false;
  bool ratcs = false;
  bool uatInitialized = false;
  bool csaRequested = false;
  bool csaNotAvailable = false;
  bool utcOk = false;
  uint32_t secondsSinceMidnight = 0;  // UTC, 17 bits
  int uplinkMessages = 0;             // received in the last second
  int basicAndLongMessages = 0;
};

// An Ownship Report (10) or a Traffic Report (20): both have the same 28 bytes.
struct TargetReport {
  uint8_t alertStatus = 0;  // 1: a traffic alert is active for this target
  uint8_t addressType = 0;
  uint32_t address = 0;     // 24 bits
  bool hasPosition = false;  // latitude, longitude and NIC all zero mean "no position"
  double latitudeDeg = 0;
  double longitudeDeg = 0;
  bool hasAltitude = false;
  int pressureAltitudeFt = 0;  // 25 ft steps from -1000 ft
  TrackKind trackKind = TrackKind::kNone;
  bool extrapolated = false;
  bool airborne = false;
  uint8_t nic = 0;
  uint8_t nacp = 0;
  bool hasHorizontalVelocity = false;
  int horizontalVelocityKt = 0;  // 4094 stands for 4094 kt or more
  bool hasVerticalVelocity = false;
  int verticalVelocityFpm = 0;   // 64 fpm steps up to +-32640 fpm
  double trackDeg = 0;           // 360/256 degree steps; meaningful when trackKind is not kNone
  uint8_t emitterCategory = 0;
  std::string callsign;          // trailing blanks taken off; empty when the box sends none
  uint8_t priorityCode = 0;
};

struct GeoAltitude {
  int altitudeFt = 0;  // 5 ft steps; height above the WGS-84 ellipsoid by the document
  bool verticalWarning = false;
  bool hasVfom = false;
  int vfomMetres = 0;  // 32766 stands for 32766 m or more
};

// Stratux's attitude, tenths of degrees in the message.
struct AhrsReport {
  bool hasRoll = false;
  double rollDeg = 0;  // positive right wing down
  bool hasPitch = false;
  double pitchDeg = 0;  // positive nose up
  bool hasHeading = false;
  double headingDeg = 0;
};

// `message` is the ID and data of one frame, without its CRC.
std::optional<Heartbeat> DecodeHeartbeat(std::span<const uint8_t> message);
// Message 10 or 20.
std::optional<TargetReport> DecodeTargetReport(std::span<const uint8_t> message);
std::optional<GeoAltitude> DecodeGeoAltitude(std::span<const uint8_t> message);
std::optional<AhrsReport> DecodeAhrsReport(std::span<const uint8_t> message);

}  // namespace gdl90
}  // namespace kestra
