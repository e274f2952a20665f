#pragma once
#include <vector>

#include "terrain/MapArea.h"

namespace kestra {

// A summit: the highest point of a terrain mass, with its elevation in feet.
struct Summit {
  double latDeg = 0;
  double lonDeg = 0;
  int elevationFt = 0;
};

// A grid of heights over a region: `columns` x `rows` cells, row 0 at the north edge (as
// rasters are read), NaN where no model covers a cell.
struct HeightGrid {
  MapArea region;
  int columns = 0;
  int rows = 0;
  std::vector<float> feet;
};

// The summits of a grid worth a spot height: every point that is the highest within
// `spacingNm` around it, at least `lowestFt` high and `riseFt` above the lowest ground within
// `spacingNm`, highest first, no two closer than `spacingNm`. A hilltop plateau gives one
// summit, not one per cell; a plain gives none.
std::vector<Summit> FindSummits(const HeightGrid& grid, double spacingNm, double lowestFt, double riseFt);

}  // namespace kestra
