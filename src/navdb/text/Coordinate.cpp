#include "navdb/text/Coordinate.h"

#include "core/Geodesy.h"
#include "navdb/text/TextNumbers.h"

namespace kestra {

double ParseCoordinate(std::string_view text) {
  if (text.empty()) return 0.0;
  size_t degreesEnd = TextNumberEnd(text, true);
  int degrees = 0;
  double minutes = 0.0;
  if (degreesEnd != std::string_view::npos && degreesEnd < text.size() &&
      text[degreesEnd] == ':' && TryParseTextInt(text.substr(0, degreesEnd), degrees) &&
      TryParseTextDouble(text.substr(degreesEnd + 1), minutes)) {
    double value;
    if (degrees < 0) {
      value = degrees - minutes / 60.0;
    } else {
      value = degrees + minutes / 60.0;
      // "-0:30": the sign sits on a degree value of zero.
      size_t first = text.find_first_not_of(" \t");
      if (first != std::string_view::npos && text[first] == '-') value = -value;
    }
    return value * kRadPerDeg;
  }
  double degreesOnly = 0.0;
  if (!TryParseTextDouble(text, degreesOnly)) return 0.0;
  return degreesOnly * kRadPerDeg;
}

}  // namespace kestra
