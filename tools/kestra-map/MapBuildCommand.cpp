/*
 * Turns the words after "build" into a region, layer files and elevation settings, builds the map
 * in memory, and then writes the map file and its elevation companion. RunMapBuild reads the
 * options in one pass into a BaseMapSources and checks what is required only afterwards, so the
 * options may come in any order. The ending of the output name then picks one of two paths, a
 * single sheet or a set of tiles, and the same choice governs both building and writing. Usage
 * errors return 2, failures to build or write return 1.
 */
#include "MapBuildCommand.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/TextCase.h"
#include "terrain/MapWriter.h"
#include "terrain/import/BaseMapBuilder.h"

namespace kestra {
namespace {

// Accepts the text only when the whole of it is one finite number: "12x" stops before the end, and
// "inf" parses but fails isfinite. A false result can still have changed value ("12x" leaves 12
// there), so callers must use it only after true.
bool Number(const std::string& text, double& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

int Usage(const std::string& problem) {
  std::fprintf(stderr, "kestra-map build: %s\n%s", problem.c_str(), kMapBuildUsage);
  return 2;
}

// Two options may share a kind: --water and --lakes both give Water. They differ in RunMapBuild,
// where --water alone also turns off waterFromLand, so lakes can be given while the sea is still
// derived from the land.
const std::map<std::string, MapLayerKind>& LayerOptions() {
  static const std::map<std::string, MapLayerKind> kOptions = {
      {"--land", MapLayerKind::Land},           {"--water", MapLayerKind::Water},
      {"--lakes", MapLayerKind::Water},         {"--rivers", MapLayerKind::Rivers},
      {"--major-rivers", MapLayerKind::MajorRivers}, {"--roads", MapLayerKind::Roads},
      {"--major-roads", MapLayerKind::MajorRoads}, {"--railroads", MapLayerKind::Railroads},
      {"--urban", MapLayerKind::Urban},         {"--places", MapLayerKind::Places},
      {"--boundaries", MapLayerKind::Boundaries}};
  return kOptions;
}

}  // namespace

const char* const kMapBuildUsage =
    "usage: kestra-map build --out FILE.map|FILE.hi.map --bbox WEST EAST SOUTH NORTH [--LAYER FILE...]...\n"
    "         [--dem FILE...] [--band-step FT] [--dem-resolution ARCSEC]\n"
    "  Writes FILE.map and FILE.elv (or FILE.hi.map and FILE.hi.elv, tiles of a quarter degree;\n"
    "  the region then on whole degrees) for the region (degrees, WEST < EAST) from vector files\n"
    "  (GeoJSON, shapefiles) and elevation models (SRTM .hgt, GeoTIFF). LAYER is one of:\n"
    "    land, water, lakes, rivers, major-rivers, roads, major-roads, railroads, urban,\n"
    "    places (named points; larger places shown first), boundaries\n"
    "  --band-step FT        height of one elevation band (default 250)\n"
    "  --dem-resolution S    grid the bands are traced on, arc seconds (default 15)\n"
    "  With --land and no --water, the region minus the land becomes water (sea, large lakes).\n"
    "  Places no elevation model covers get no bands and a maximum elevation of 0.\n";

int RunMapBuild(const std::vector<std::string>& args) {
  BaseMapSources sources;
  std::string out;
  bool hasBox = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The files after an option, up to the next option.
    auto files = [&]() {
      // Moves the outer loop's i as it collects and leaves it on the last file taken, so the
      // loop's own ++i lands on the next option. For "--land a b --dem c" it returns a and b and
      // stops before --dem. A file name starting with "--" therefore ends the list.
      std::vector<std::string> list;
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) list.push_back(args[++i]);
      return list;
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kMapBuildUsage, stdout);
      return 0;
    }
    if (arg == "--out") {
      if (i + 1 >= args.size()) return Usage("--out needs a file name");
      out = args[++i];
    } else if (arg == "--bbox") {
      double v[4];
      for (int k = 0; k < 4; ++k) {
        if (i + 1 + k >= args.size() || !Number(args[i + 1 + k], v[k])) {
          return Usage("--bbox needs four numbers: WEST EAST SOUTH NORTH");
        }
      }
      // The four values were read by position without moving i, which is why a negative longitude
      // is not mistaken for an option. With --bbox at index 2 they sit at 3 to 6, and the loop
      // goes on at 7.
      i += 4;
      // WEST must be strictly below EAST, so a region across the 180 degree meridian is refused,
      // as is one without width or height.
      if (v[0] < -180 || v[1] > 180 || v[0] >= v[1] || v[2] < -90 || v[3] > 90 || v[2] >= v[3]) {
        return Usage("--bbox: -180 <= WEST < EAST <= 180 and -90 <= SOUTH < NORTH <= 90");
      }
      sources.region = MapArea{v[0], v[1], v[2], v[3]};
      hasBox = true;
    } else if (arg == "--band-step" || arg == "--dem-resolution") {
      double v;
      if (i + 1 >= args.size() || !Number(args[i + 1], v)) return Usage(arg + " needs a number");
      ++i;
      if (arg == "--band-step") {
        if (v < 10 || v > 10000 || v != std::floor(v)) return Usage("--band-step takes whole feet, 10 to 10000");
        sources.elevation.bandStepFt = static_cast<int>(v);
      } else {
        if (v < 1 || v > 300) return Usage("--dem-resolution takes 1 to 300 arc seconds");
        sources.elevation.resolutionArcSec = v;
      }
    } else if (arg == "--dem") {
      std::vector<std::string> list = files();
      if (list.empty()) return Usage("--dem needs one or more files");
      sources.elevationModels.insert(sources.elevationModels.end(), list.begin(), list.end());
    } else if (auto it = LayerOptions().find(arg); it != LayerOptions().end()) {
      std::vector<std::string> list = files();
      if (list.empty()) return Usage(arg + " needs one or more files");
      // Appends, so a layer option may be repeated and its files add up in the order given.
      for (const std::string& f : list) sources.layers.emplace_back(it->second, f);
      if (arg == "--water") sources.waterFromLand = false;  // the sea is given, not made
    } else {
      return Usage("unknown argument '" + arg + "'");
    }
  }
  if (out.empty()) return Usage("--out FILE.map is needed");
  if (!hasBox) return Usage("--bbox WEST EAST SOUTH NORTH is needed");
  if (!EndsWithIgnoringCase(out, ".map")) return Usage("the output name must end in .map or .hi.map");
  // A name ending in .hi.map also passes the .map test above, so this second test is what tells
  // the two kinds apart.
  bool hiMap = EndsWithIgnoringCase(out, ".hi.map");
  if (hiMap && (sources.region.west != std::floor(sources.region.west) || sources.region.east != std::floor(sources.region.east) ||
                sources.region.south != std::floor(sources.region.south) ||
                sources.region.north != std::floor(sources.region.north))) {
    return Usage("a .hi.map region must lie on whole degrees");
  }

  auto started = std::chrono::steady_clock::now();
  MapSheetData sheet;
  HiMapData tiles;
  BaseMapSummary summary;
  std::string error;
  // Fills either tiles or sheet, never both; the write below must branch on the same hiMap or it
  // would write the empty one. Building finishes before the first write, so a failed build leaves
  // existing output files as they were.
  bool built = hiMap ? BuildHiMap(sources, tiles, summary, error) : BuildBaseMap(sources, sheet, summary, error);
  if (!built) {
    std::fprintf(stderr, "kestra-map build: %s. Nothing written.\n", error.c_str());
    return 1;
  }
  if (!(hiMap ? WriteHiMapFiles(out, tiles, error) : WriteMapFiles(out, sheet, error))) {
    std::fprintf(stderr, "kestra-map build: %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("Wrote %s and its elevation file: %zu features, %zu places, %zu elevation bands (step %d ft), "
              "%zu spot heights, terrain known over %.0f%% of the region, highest %u ft; %zu pieces left out; %.1f s\n",
              out.c_str(), summary.features, summary.places, summary.bands, sources.elevation.bandStepFt, summary.summits,
              summary.elevationCoverage * 100, summary.highestFt, summary.skipped, seconds);
  return 0;
}

}  // namespace kestra
