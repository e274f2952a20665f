/*
 * Turns signed guidance numbers into short read-outs; a height's sign becomes an arrow pointing
 * toward the path, so -120 reads "120 ft ^".
 */
#include "display/instruments/GuidanceText.h"

#include <cstdio>

namespace kestra {

std::string HeightAbovePathText(int heightFt) {
  char text[32];
  if (heightFt < 0) std::snprintf(text, sizeof text, "%d ft ^", -heightFt);
  else if (heightFt == 0) std::snprintf(text, sizeof text, "0 ft");
  else std::snprintf(text, sizeof text, "%d ft v", heightFt);
  return text;
}

std::string VerticalSpeedText(int fpm) {
  if (fpm < -3000) return "-3000+";
  if (fpm > 2000) return "2000+";
  return std::to_string(fpm);
}

}  // namespace kestra
