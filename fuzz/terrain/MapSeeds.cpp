// Writes valid .map/.elv and .hi.map/.hi.elv pairs as fuzz inputs, so that the fuzzer starts
// from files that pass the header checks.
#include <cstdio>
#include <fstream>
#include <string>

#include "BaseMapFuzzInput.h"
#include "terrain/MapWriter.h"

using namespace kestra;

namespace {

// Builds a sheet with a single grid cell, hence the single maximum elevation. Steps of an eighth
// of the region keep the shapes inside it, whatever its size.
MapSheetData Sheet(MapArea region) {
  MapSheetData sheet;
  sheet.region = region;
  sheet.gridColumns = 1;
  sheet.gridRows = 1;
  sheet.maxElevation = {1500};
  double w = region.west, s = region.south, dw = region.Width() / 8, dh = region.Height() / 8;
  auto box = [&](int featureClass, int i, std::string label) {
    // Box i sits on the diagonal from the south-west corner, its ring closed by repeating the
    // first point. With west 10 and a width of 0.5, box 1 spans 10.0625 to 10.125.
    MapFeatureData f;
    f.featureClass = featureClass;
    f.rings = {{{w + i * dw, s + i * dh}, {w + (i + 1) * dw, s + i * dh}, {w + (i + 1) * dw, s + (i + 1) * dh},
                {w + i * dw, s + (i + 1) * dh}, {w + i * dw, s + i * dh}}};
    // Odd boxes get a second ring that runs to the box's centre and back, so it encloses no area.
    if (i % 2) f.rings.push_back({{w + i * dw, s + i * dh}, {w + i * dw + dw / 2, s + i * dh + dh / 2}, {w + i * dw, s + i * dh}});
    f.label = std::move(label);
    f.elevationFt = 200 * i;
    return f;
  };
  for (int c : {1, 2, 4, 5, 7, 8, 14}) {
    for (int i = 0; i < 4; ++i) sheet.features.push_back(box(c, i, c == 4 ? "" : "N" + std::to_string(i) + "|S"));
  }
  // Points take latitude before longitude, the reverse of the ring vertices above.
  sheet.points = {{"Town", s + dh, w + dw, false}, {"City", s + 2 * dh, w + 2 * dw, true}};
  return sheet;
}

bool Save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: map-seeds FOLDER\n");
    return 2;
  }
  std::string folder = std::string(argv[1]) + "/";
  std::string error;
  MapFileBytes map;
  if (!EncodeMapFiles(Sheet({10, 10.5, 45, 45.4}), map, error)) {
    std::fprintf(stderr, "map-seeds: %s\n", error.c_str());
    return 1;
  }
  HiMapData hi;
  hi.west = 179;
  hi.east = -179;
  hi.south = 0;
  hi.north = 1;
  // Tile columns are a quarter degree wide, counted from the west edge: column 3 starts at 179.75
  // and column 4 at 180, written as -180 beyond the date line.
  hi.tiles[{3, 0}] = Sheet({179.75, 180, 0, 1});
  hi.tiles[{4, 0}] = Sheet({-180, -179.75, 0, 1});
  MapFileBytes tiles;
  if (!EncodeHiMapFiles(hi, tiles, error)) {
    std::fprintf(stderr, "map-seeds: %s\n", error.c_str());
    return 1;
  }
  // The two high-resolution seeds differ only in their mode byte, 3 with resealing and 1 without.
  bool ok = Save(folder + "map", fuzz::PackInput(false, false, map.map, map.elevation)) &&
            Save(folder + "hi-resealed", fuzz::PackInput(true, true, tiles.map, tiles.elevation)) &&
            Save(folder + "hi", fuzz::PackInput(true, false, tiles.map, tiles.elevation));
  if (!ok) {
    std::fprintf(stderr, "map-seeds: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
