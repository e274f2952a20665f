#pragma once

namespace kestra::gpstext {

// Texts of the GPS input shown to the pilot; the number is the string-table entry.
inline constexpr const char* kPortAlreadyOpen = "Port already open!";          // 61245
inline constexpr const char* kNonExistentPort = "Used or Non-existent Port!";  // 61246
inline constexpr const char* kInvalidPort = "Invalid Port";                    // 61379
inline constexpr const char* kNoActivity = "No Gps Rcvr Activity";             // 61254
inline constexpr const char* kWaitingNmea = "Waiting for NMEA Data";           // 61255
inline constexpr const char* kWaitingRmc = "Waiting for NMEA gprmc or gpvtg";  // 61256
inline constexpr const char* kWaitingGga = "Waiting for NMEA gpgga";           // 61257
inline constexpr const char* kLocating = "Locating Satellites";                // 61258

inline constexpr const char* kBadSetting = "Bad setting!";
inline constexpr const char* kPortBeingUsed = "Port Being Used";
inline constexpr const char* kUnsupportedBaud = "Unsupported baud";
inline constexpr const char* kPortOpenFailed = "Port Open Failed=%d";
// Linux only: the device exists but this user may not open it.
inline constexpr const char* kNoPermission =
    "No permission to open %s: the user must be in the dialout group";
inline constexpr const char* kModulePortError = "Vanta Port Open Error\n%s!";

}  // namespace kestra::gpstext
