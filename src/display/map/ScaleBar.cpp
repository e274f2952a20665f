/*
 * Tries 5, 2 and 1 times the power of ten at or below the longest distance that fits, and returns
 * an empty bar when scale, unit or width is unusable.
 */
#include "display/map/ScaleBar.h"

#include <cmath>
#include <cstdio>

namespace kestra {

ScaleBar ScaleBarFor(double pixelsPerNm, DistanceUnit unit, int maxPixels) {
  ScaleBar bar;
  std::string name;
  const double unitsPerNm = ToDisplayUnit(1.0, unit, &name);
  if (!(pixelsPerNm > 0) || !(unitsPerNm > 0) || maxPixels <= 0) return bar;
  const double pixelsPerUnit = pixelsPerNm / unitsPerNm;
  const double most = maxPixels / pixelsPerUnit;  // the longest distance that fits
  double power = std::pow(10.0, std::floor(std::log10(most)));
  double value = 0;
  // With 12 pixels per unit and 100 pixels, `most` is 8.33 and `power` 1, so 5 units make a bar of
  // 60 pixels.
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= most) {
      value = step * power;
      break;
    }
  }
  if (value <= 0) return bar;
  bar.value = value;
  bar.lengthPx = static_cast<int>(std::lround(value * pixelsPerUnit));
  char text[48];
  std::snprintf(text, sizeof text, value >= 1 ? "%.0f %s" : "%.1f %s", value, name.c_str());
  bar.text = text;
  return bar;
}

}  // namespace kestra
