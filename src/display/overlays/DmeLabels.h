#pragma once
#include <string>
#include <vector>

#include "core/Units.h"
#include "display/common/PixelShapes.h"

namespace kestra {

// The DME labels in the page's bottom-right corner: one per key of the view's list, stacked
// upward, each with the distance to the place or (a key ending in "@") the radial from it.
class DmeLabels {
 public:
  // The key without its "@", and whether the radial is shown.
  static std::string KeyOf(const std::string& entry, bool& radial);
  // "HFD 12.3" (distance in `unit`) or "HFD 045" (the magnetic radial, 0 as 360).
  static std::string Text(const std::string& identifier, bool radial, double distanceNm, double radialMagDeg,
                          DistanceUnit unit);
  // Label `index` as drawn (right-aligned 3 px from the right edge) and as clicked (a fixed
  // 80 px wide strip), `textHeight` high.
  static PixelRect DrawRect(int index, int textWidth, int textHeight, int pageWidth, int pageHeight);
  static PixelRect ClickRect(int index, int textHeight, int pageWidth, int pageHeight);
  // A click on label `index`: a radial label goes away, a distance label shows the radial.
  static void Toggle(std::vector<std::string>& list, size_t index);
};

}  // namespace kestra
