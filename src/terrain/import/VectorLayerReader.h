#pragma once
#include <string>
#include <vector>

#include "terrain/MapArea.h"
#include "terrain/MapWriter.h"

namespace kestra {

// What a vector layer file becomes in the base map.
enum class MapLayerKind {
  Land,         // class 14 (".hi.map": 9), filled
  Water,        // class 1, filled (water areas, lakes and reservoirs)
  Rivers,       // class 7, lines
  MajorRivers,  // class 10 for areas; river lines of the layer go to class 7
  Roads,        // class 3, lines
  MajorRoads,   // class 2, lines
  Railroads,    // class 6, lines
  Urban,        // class 5, filled
  Boundaries,   // ".hi.map": class 13 lines; ".map": flagged outlines of class 14
  Places,       // point blocks with names (larger places in block B)
};

struct LayerCounts {
  size_t features = 0;  // map features made
  size_t points = 0;    // places made
  size_t skipped = 0;   // geometries the layer kind cannot use
};

// Reads every layer of a GeoJSON file, shapefile or other vector file GDAL knows, clips the
// geometries to the region and appends them as map features (or places) of the kind. Names
// (the "name" or "NAME" attribute) become labels. False with a reason when the file cannot be
// opened; geometries that do not fit the kind are counted and left out. `hiMap` chooses the
// classes of a ".hi.map" file.
bool ReadVectorLayer(const std::string& path, MapLayerKind kind, const MapArea& region,
                     std::vector<MapFeatureData>& features, std::vector<MapPointData>& points,
                     LayerCounts& counts, std::string& error, bool hiMap = false);

// The sea and the large lakes of a region, for a map given land but no water: the region's box
// minus the land areas of the files, as water areas of `waterClass`.
bool ReadWaterFromLand(const std::vector<std::string>& landPaths, const MapArea& region, int waterClass,
                       std::vector<MapFeatureData>& features, LayerCounts& counts, std::string& error);

// The population from which a place goes to point block B (the larger places).
inline constexpr double kLargePlacePopulation = 500000;

}  // namespace kestra
