#pragma once
#include <cstdio>
#include <string>

#include "core/StringTable.h"

namespace kestra::gpstext {

// Texts of the GPS input shown to the pilot: the numbered ones from the string table.
inline const std::string kPortAlreadyOpen = LoadString(61245);
inline const std::string kNonExistentPort = LoadString(61246);
inline const std::string kInvalidPort = LoadString(61379);
inline const std::string kNoActivity = LoadString(61254);
inline const std::string kWaitingNmea = LoadString(61255);
inline const std::string kWaitingRmc = LoadString(61256);
inline const std::string kWaitingGga = LoadString(61257);
inline const std::string kLocating = LoadString(61258);

inline constexpr const char* kBadSetting = "Bad setting!";
// What "Bad setting!" and "Port already open!" go on to say; %s is the device.
inline constexpr const char* kBadSettingForm = "expected COM1:,4800,N,8,1 or /dev/ttyUSB0:,4800,N,8,1";
inline constexpr const char* kPortHeldElsewhere = "%s is in use by another program: close it or choose another port";
inline constexpr const char* kPortHeldByModule =
    "%s is the attitude module's port: choose another in Preferences, Plug-In";
inline constexpr const char* kPortBeingUsed = "Port Being Used";
inline constexpr const char* kUnsupportedBaud = "Unsupported baud";
inline constexpr const char* kPortOpenFailed = "Port Open Failed=%d";
// Linux only: the device exists but this user may not open it.
inline constexpr const char* kNoPermission =
    "No permission to open %s: the user must be in the dialout group";
// Ports that are no serial device: %s is the address ("127.0.0.1:2947").
inline constexpr const char* kConnectFailed = "Cannot connect to %s: %s";
inline constexpr const char* kConnectionClosed = "%s closed the connection";
inline constexpr const char* kConnectionLost = "Connection to %s lost: %s";
inline constexpr const char* kCannotListen = "Cannot listen on %s: %s";
// The line above the text names the daemon.
inline constexpr const char* kGpsdNoReceiver = "gpsd has no receiver";
inline constexpr const char* kLookingUp = "Looking up %s";
inline constexpr const char* kEndOfRecording = "End of the recording";
// A gdl90:// port that receives datagrams of another kind; the line above names the port.
inline constexpr const char* kNoGdl90Frames = "Datagrams arrive, but no GDL 90";
inline constexpr const char* kModulePortError = "Vanta Port Open Error\n%s!";

// `pattern` with its %s places filled in order.
template <typename... Texts>
std::string FormatText(const char* pattern, const Texts&... texts) {
  char out[512];
  std::snprintf(out, sizeof out, pattern, std::string(texts).c_str()...);
  return out;
}

}  // namespace kestra::gpstext
