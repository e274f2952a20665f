/*
 * Builds an airspace's label from its limits, dropping the odd feet: 1200 to 4550 gives "45" over
 * "12".
 */
#include <cstdio>

#include "display/map/AirspaceSource.h"

namespace kestra {

std::string AirspaceLabel(int lower, int upper) {
  std::string text;
  char buf[32];
  if (upper != AirspaceShape::kUnlimited) {
    std::snprintf(buf, sizeof buf, "%02d\n", upper / 100);
    text += buf;
  }
  if (lower == AirspaceShape::kSurface) {
    text += "SFC";
  } else {
    std::snprintf(buf, sizeof buf, "%02d", lower / 100);
    text += buf;
  }
  // An unlimited top has no line of its own, so the sign follows the lower limit: "SFC+" or "12+".
  if (upper == AirspaceShape::kUnlimited) text += "+";
  return text;
}

}  // namespace kestra
