/*
 * Derives a page's drawing centre and unit from its area.
 */
#include "display/common/PageGeometry.h"

#include <algorithm>

#include "display/common/DisplayPage.h"

namespace kestra {

PageGeometry PageGeometry::Compute(int areaWidth, int areaHeight, int page) {
  PageGeometry g;
  g.width = std::max(0, areaWidth) + (areaWidth & 1);
  g.height = std::max(0, areaHeight) + (areaHeight & 1);
  g.centreX = g.width / 2;
  // A height of 600 puts the centre at 300 on North-Up, 480 on EFIS and 330 on other pages.
  if (page == kPageNorthUp) g.centreY = g.height / 2;
  else if (page == kPageEfis) g.centreY = static_cast<int>(0.8 * g.height);
  else g.centreY = g.height / 2 + 30;
  g.unit = std::min(g.width, g.height) / 15;
  return g;
}

}  // namespace kestra
