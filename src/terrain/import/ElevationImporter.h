#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "terrain/MapArea.h"
#include "terrain/MapWriter.h"

namespace kestra {

struct ElevationOptions {
  int bandStepFt = 250;          // band edges at whole multiples of this
  double resolutionArcSec = 15;  // grid the bands are contoured on
  double summitSpacingNm = 8;    // no two spot heights closer than this
};

struct ElevationResult {
  // Class 4. One band per contour level: the ground at or above it, with holes where the
  // ground dips below it. Its elevation is the next level up, so that no terrain is shown lower
  // than it is; lower bands come first (their size measure is the floor plus the elevation),
  // so that each higher band is drawn over the lower ones and a place shows the highest level
  // its ground reaches.
  std::vector<MapFeatureData> bands;
  // Holes of band polygons that could not be kept (none unless a polygon still had too many
  // after every cut): their ground shows in the colour of the band around them.
  size_t holesLeftOut = 0;
  // Band polygons the geometry library could not cut to their block (none known).
  size_t bandsLeftOut = 0;
  // Class 4 specks that the map labels as spot heights: the highest point of each terrain mass
  // with its elevation, highest first, at least summitSpacingNm apart.
  std::vector<MapFeatureData> summits;
  uint32_t gridColumns = 0;
  uint32_t gridRows = 0;
  std::vector<uint16_t> maxElevation;  // feet, 0 where no model covers a cell
  double coveredFraction = 0;          // of the region's area, 0...1
};

// Reads elevation models (SRTM ".hgt" tiles, GeoTIFF, anything GDAL reads as a raster in
// metres above sea level, or in feet when the file says so), mosaics them over the region,
// contours band polygons and fills the whole-degree maximum-elevation grid. Places no model
// covers get no band and a grid value of 0: nothing is made up. The lowest band (up to the
// first step above sea level) is left to the land areas. False with a reason when a file
// cannot be read.
bool BuildElevation(const std::vector<std::string>& paths, const MapArea& region,
                    const ElevationOptions& options, ElevationResult& out, std::string& error);

}  // namespace kestra
