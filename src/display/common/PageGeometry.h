#pragma once

namespace kestra {

// The page area as the layout computed it.
struct PageGeometry {
  int width = 0;    // rounded up to even
  int height = 0;   // rounded up to even
  int centreX = 0;  // where the aircraft sits
  int centreY = 0;
  int unit = 0;     // min(width, height) / 15, for page drawings

  // For the area left beside the nav-data grid, on `page`.
  static PageGeometry Compute(int areaWidth, int areaHeight, int page);
};

}  // namespace kestra
