/*
 * Gives the view its fixed texts and hint numbers as compile-time constants, so using one needs no
 * lookup in the string table and cannot fail.
 */
#pragma once

namespace kestra {

// The view's own texts, by their numbers in the string table.
namespace view_text {
inline constexpr const char* kError = "Error";                                           // 61211
inline constexpr const char* kNotFound = "Not found!";                                   // 61212
inline constexpr const char* kInvalidTime = "Invalid time!";                             // 61214
inline constexpr const char* kSpecifyMessage = "Specify message!";                       // 61215
inline constexpr const char* kGearDown = "Gear Down!";                                   // 61275
inline constexpr const char* kAutoZoomEnabled = "Auto-zoom/view enabled";                // 61278
// A printf format that takes one int, so it has to be formatted before it is shown: 15 gives
// "Auto-zoom/view disabled for 15 secs."
inline constexpr const char* kAutoZoomDisabledFor = "Auto-zoom/view disabled for %d secs.";  // 61279
inline constexpr const char* kPage = "Page";                                             // 61328
inline constexpr const char* kTimesUp = "Time's Up!";
}  // namespace view_text

// Hint numbers the view shows.
namespace hint {
// The numbers have gaps, so they cannot serve as array indexes or be looped over.
inline constexpr int kLoadAcknowledged = 61338;
inline constexpr int kMapPage = 61340;
inline constexpr int kEditMode = 61341;
inline constexpr int kDisclaimerAccepted = 61352;
inline constexpr int kFlightPlanPage = 61356;
inline constexpr int kNearestPage = 61357;
}  // namespace hint

}  // namespace kestra
