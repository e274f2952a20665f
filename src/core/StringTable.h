#pragma once
#include <string>

namespace kestra {

// The program's numbered texts shown to the user (the numbers stay stable so messages can be
// referred to by number). Empty for an unknown number.
std::string LoadString(int id);
// A numbered text with its "%s" places filled in order.
std::string FormatString(int id, const std::string& first, const std::string& second = {});

namespace strings {
inline constexpr int kError = 61211;
inline constexpr int kNotFound = 61212;
inline constexpr int kInvalidName = 61247;
inline constexpr int kNameTooLong = 61248;
inline constexpr int kNavaidNotFound = 61263;
inline constexpr int kFixInUse = 61271;
inline constexpr int kNoMoreEntries = 61272;
inline constexpr int kFixAdded = 61293;
inline constexpr int kAborting = 61229;
inline constexpr int kAirwayNotFound = 61259;
inline constexpr int kNoLeadingFix = 61260;
inline constexpr int kNoTrailingFix = 61261;
inline constexpr int kAirwayFixNotFound = 61262;
inline constexpr int kInvalidObs = 61294;
inline constexpr int kInvalidFormat = 61308;
inline constexpr int kUnsupportedFileType = 61309;
inline constexpr int kRouteEntryHelp = 61337;
inline constexpr int kInvalidAltitude = 61364;
inline constexpr int kFixZoomHint = 61378;
}  // namespace strings

}  // namespace kestra
