#pragma once
#include <string>
#include <string_view>

namespace kestra {

// The range a kind of value may take, with its unit. Every position, height, frequency and
// length read from a file or typed in a dialog is checked against one of these, so that an
// impossible value is refused with a text saying what the field takes instead of putting a
// place off the earth or an obstacle miles high.
struct ValueRange {
  double low;
  double high;
  const char* unit;  // shown after the range: "degrees", "ft", "MHz"

  // False for NaN and the infinities too.
  bool Contains(double value) const { return value >= low && value <= high; }
};

// Generous on purpose: they refuse what cannot be, not what is merely rare.
namespace ranges {
inline constexpr ValueRange kLatitude{-90, 90, "degrees"};
inline constexpr ValueRange kLongitude{-180, 180, "degrees"};
// Ground, airport and runway-end elevations: the Dead Sea shore is at -1400 ft, Everest 29032 ft.
inline constexpr ValueRange kElevationFt{-1500, 30000, "ft"};
// An obstacle's height above its ground; the tallest structure is 2717 ft.
inline constexpr ValueRange kObstacleHeightFt{0, 5000, "ft"};
// Altitudes to fly or read on the altimeter: plan constraints, Go To, Altitude Adjust.
inline constexpr ValueRange kAltitudeFt{-2000, 60000, "ft"};
inline constexpr ValueRange kAltitudeM{-600, 18000, "m"};
// The longest runways are about 18 000 ft long and 400 ft wide.
inline constexpr ValueRange kRunwayLengthFt{0, 30000, "ft"};
inline constexpr ValueRange kRunwayWidthFt{0, 2000, "ft"};
inline constexpr ValueRange kVorFrequencyMhz{108, 118, "MHz"};
inline constexpr ValueRange kNdbFrequencyKhz{190, 1750, "kHz"};
// Airport frequencies: the VHF band (ATIS may share a VOR's) up to military UHF, or in kHz
// from the NDB band up through HF.
inline constexpr ValueRange kComFrequencyMhz{108, 400, "MHz"};
inline constexpr ValueRange kComFrequencyKhz{190, 30000, "kHz"};
inline constexpr ValueRange kMagneticVariation{-180, 180, "degrees"};
inline constexpr ValueRange kHeadingDeg{0, 360, "degrees"};
// Serial line speeds, from the oldest receivers up to what USB adapters offer.
inline constexpr ValueRange kSerialSpeedBaud{300, 4000000, "baud"};
}  // namespace ranges

// "NAME must be from LOW to HIGH UNIT." with the numbers as a pilot types them ("-90", "0.5").
std::string RangeText(std::string_view name, const ValueRange& range);
// Empty when `value` lies in `range`, else RangeText(name, range).
std::string CheckRange(std::string_view name, double value, const ValueRange& range);

// True when the whole of `text` (blanks around it allowed) is one finite number: "12.5",
// "-3", "+7", "1e3"; not "12O", "41:10", "nan" or "".
bool ReadWholeNumber(std::string_view text, double& value);
// Reads `text` as one number within `range`: empty on success, else "Invalid NAME 'TEXT'."
// or the range text; `value` is set only on success.
std::string ReadValue(std::string_view name, std::string_view text, const ValueRange& range, double& value);
// The same for a whole-number field; a fraction is rounded to the nearest.
std::string ReadValue(std::string_view name, std::string_view text, const ValueRange& range, int& value);

// A text from a file or a field as messages quote it: at most `maxChars` characters, each
// one that is not printable shown as '?', and "..." when cut; never the whole of a huge or
// binary text.
std::string Excerpt(std::string_view text, size_t maxChars = 32);

}  // namespace kestra
