/*
 * Text helpers for map labels: one cuts at the first bar, so "a|b|c" gives "a" and "b|c", the
 * other formats an elevation.
 */
#include "terrain/MapLabelText.h"

#include "core/Geodesy.h"
#include "core/Numbers.h"

namespace kestra {

std::pair<std::string, std::string> SplitLabel(const std::string& text) {
  size_t bar = text.find('|');
  if (bar == std::string::npos) return {text, {}};
  return {text.substr(0, bar), text.substr(bar + 1)};
}

std::string ElevationLabelText(int elevationFt, bool metres) {
  int value = metres ? RoundHalfAway(elevationFt * kMetresPerFoot) : elevationFt;
  return std::to_string(value) + " msl";
}

}  // namespace kestra
