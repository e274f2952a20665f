#pragma once
#include <string>

namespace kestra {

// The program's numbered texts shown to the user (the numbers stay stable so messages can be
// referred to by number). Empty for an unknown number.
std::string LoadString(int id);

namespace strings {
inline constexpr int kError = 61211;
inline constexpr int kNotFound = 61212;
inline constexpr int kInvalidName = 61247;
inline constexpr int kNameTooLong = 61248;
inline constexpr int kNavaidNotFound = 61263;
inline constexpr int kFixInUse = 61271;
inline constexpr int kNoMoreEntries = 61272;
inline constexpr int kFixAdded = 61293;
inline constexpr int kInvalidObs = 61294;
inline constexpr int kExpiredDatabase = 61313;
inline constexpr int kApproachHint = 61354;
inline constexpr int kNoRunwayExtension = 61359;
inline constexpr int kNoApproachForRunway = 61360;
inline constexpr int kWarning = 61366;
inline constexpr int kUseAirportElevation = 61367;
inline constexpr int kFixZoomHint = 61378;
}  // namespace strings

}  // namespace kestra
