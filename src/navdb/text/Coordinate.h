#pragma once
#include <string_view>

namespace kestra {

// A latitude or longitude of the text databases, in radians: "40:30" degrees and minutes
// (-73:15 is -73.25 degrees, -0:30 is -0.5), else decimal degrees; 0 for empty or
// unreadable text.
double ParseCoordinate(std::string_view text);

}  // namespace kestra
