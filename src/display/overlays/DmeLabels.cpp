/*
 * Turns entries of a DME list into label texts and rectangles, and edits the list on a click;
 * whether a label shows distance or radial is kept solely in the entry's trailing "@".
 */
#include "display/overlays/DmeLabels.h"

#include <cstdio>

#include "core/Numbers.h"
#include "core/Units.h"

namespace kestra {

std::string DmeLabels::KeyOf(const std::string& entry, bool& radial) {
  radial = !entry.empty() && entry.back() == '@';
  return radial ? entry.substr(0, entry.size() - 1) : entry;
}

std::string DmeLabels::Text(const std::string& identifier, bool radial, double distanceNm, double radialMagDeg,
                            DistanceUnit unit) {
  char text[64];
  if (radial) {
    // Rounding comes before the wrap, so 359.6 becomes 360, then 0, and is shown as 360 rather
    // than 000.
    int deg = static_cast<int>(PositiveModulo(RoundHalfAway(radialMagDeg), 360.0));
    if (deg == 0) deg = 360;
    std::snprintf(text, sizeof text, " %03d", deg);
  } else {
    std::snprintf(text, sizeof text, " %.1lf", ToDisplayUnit(distanceNm, unit));
  }
  return identifier + text;
}

PixelRect DmeLabels::DrawRect(int index, int textWidth, int textHeight, int pageWidth, int pageHeight) {
  const int right = pageWidth - 3;
  // With 16 px high text on a 480 px page, label 0 spans y 444 to 460 and label 1 y 426 to 442.
  const int bottom = pageHeight - 20 - index * (textHeight + 2);
  return {right - textWidth, bottom - textHeight, right, bottom};
}

PixelRect DmeLabels::ClickRect(int index, int textHeight, int pageWidth, int pageHeight) {
  PixelRect r = DrawRect(index, 80, textHeight, pageWidth, pageHeight);
  return r;
}

void DmeLabels::Toggle(std::vector<std::string>& list, size_t index) {
  if (index >= list.size()) return;
  // Erasing moves the later entries down by one index.
  if (!list[index].empty() && list[index].back() == '@') list.erase(list.begin() + static_cast<long>(index));
  else list[index] += '@';
}

}  // namespace kestra
