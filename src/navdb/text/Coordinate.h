#pragma once
#include <optional>
#include <string_view>

#include "core/ValueRange.h"

namespace kestra {

// A latitude or longitude of the text databases in degrees: "40:30" degrees and minutes
// (-73:15 is -73.25 degrees, -0:30 is -0.5), "40:30:10" with seconds, else decimal degrees;
// blanks around it allowed. Nothing for any other text: "41:1O:00", "41:99" (minutes are
// below 60), "40.5N", "nan" or an empty field.
std::optional<double> ReadCoordinateDegrees(std::string_view text);

// Reads a coordinate field into radians, checked against `range` (ranges::kLatitude or
// kLongitude): empty on success, else "Invalid NAME 'TEXT'." or the range's text.
std::string ReadCoordinate(std::string_view name, std::string_view text, const ValueRange& range, double& radians);

}  // namespace kestra
