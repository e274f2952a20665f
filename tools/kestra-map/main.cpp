// kestra-map: looks into base-map and elevation files the way the moving map reads them.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MapBuildCommand.h"
#include "core/DataFolders.h"
#include "core/Geodesy.h"
#include "terrain/BaseMapSet.h"
#include "terrain/HiMapFile.h"
#include "terrain/MapDetail.h"
#include "terrain/MapFile.h"
#include "terrain/StringReportSink.h"
#include "terrain/VertexThinner.h"

namespace {

using namespace kestra;

// The build command's result goes straight through main as the exit code, so these values have to
// stay in step with the 0, 1 and 2 that RunMapBuild returns.
constexpr int kOk = 0;
constexpr int kRuntimeError = 1;
constexpr int kUsageError = 2;

const char* const kUsage =
    "Usage:\n"
    "  kestra-map info FILE\n"
    "      header, region, version, feature classes with their counts, elevation companion\n"
    "  kestra-map features FILE --class N --area WEST EAST SOUTH NORTH --scale K [--range NM]\n"
    "      the features of class N the map would draw for that area (degrees) at K pixels\n"
    "      per nautical mile, with the vertices kept after thinning at range NM (default 0)\n"
    "  kestra-map maxelev WEST EAST SOUTH NORTH [--folders PATH]\n"
    "      the highest terrain (feet) over an area from all base-map files of the data\n"
    "      folders (or of the \";\"-separated folders of PATH)\n"
    "  kestra-map build --out FILE.map --bbox WEST EAST SOUTH NORTH [--LAYER FILE...] [--dem FILE...]\n"
    "      compiles vector layers and elevation models into FILE.map and FILE.elv\n"
    "      (\"kestra-map build --help\" for the layers and options)\n";

// Returns the usage exit code so that callers can write "return Usage(...)". An empty problem
// prints the usage text alone, as main wants when no command is given.
int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "kestra-map: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return kUsageError;
}

// strtod converts as much as it can, so the test on *end is what rejects trailing text such as
// "12nm". errno is cleared first because strtod sets it on a range error but does not reset it on
// success; "1e999" is refused this way.
bool ToDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0';
}

bool ToInt(const std::string& text, int& out) {
  double v;
  if (!ToDouble(text, v) || v != static_cast<int>(v)) return false;
  out = static_cast<int>(v);
  return true;
}

// Four numbers at args[at...] as an area; false with a usage message otherwise.
bool ReadArea(const std::vector<std::string>& args, size_t at, MapArea& area, std::string& problem) {
  double v[4];
  for (int i = 0; i < 4; ++i) {
    if (at + i >= args.size() || !ToDouble(args[at + i], v[i])) {
      problem = "the area needs four numbers: WEST EAST SOUTH NORTH (degrees)";
      return false;
    }
  }
  // MapArea takes west, east, south, north, the same order as on the command line.
  area = {v[0], v[1], v[2], v[3]};
  // SOUTH may equal NORTH, and WEST may be greater than EAST; unlike the build command's --bbox,
  // no order is demanded of the longitudes here.
  if (area.west < -180 || area.west > 180 || area.east < -180 || area.east > 180 || area.south < -90 ||
      area.north > 90 || area.south > area.north) {
    problem = "longitudes must lie in -180...180, latitudes in -90...90 with SOUTH <= NORTH";
    return false;
  }
  return true;
}

// Several numbers can share a name: 9 and 14 are both land, 12 and 13 both boundaries. Output that
// uses the name should print the number beside it, as Info and Features do.
const char* ClassName(int c) {
  switch (c) {
    case 1: return "Lakes/Res";
    case 2: return "Roads (major)";
    case 3: return "Roads";
    case 4: return "Elevation";
    case 5: return "Populated";
    case 6: return "Railroads";
    case 7: return "Rivers";
    case 8: return "Water areas";
    case 9: return "Land areas";
    case 10: return "Rivers (major)";
    case 12: case 13: return "Boundaries";
    case 14: return "Land areas";
    default: return "unused";
  }
}

// Unpacks a version held as major in the upper 16 bits, then one byte each for the other two
// parts: 0x00010203 becomes "1.2.3". The shift binds tighter than the &, so the middle part is
// masked after shifting.
std::string VersionText(uint32_t v) {
  return std::to_string(v >> 16) + "." + std::to_string(v >> 8 & 0xFF) + "." + std::to_string(v & 0xFF);
}

// Carriage returns become spaces so that they do not send the terminal cursor back over text
// already printed. An empty report prints no heading either.
void PrintReport(const StringReportSink& report) {
  std::string text = report.Text();
  for (char& c : text) {
    if (c == '\r') c = ' ';
  }
  if (!text.empty()) std::printf("Load report:\n%s", text.c_str());
}

// Returns null on failure with the message already printed, so the caller only has to return its
// exit code.
std::unique_ptr<BaseMapFile> OpenOne(const std::string& path, StringReportSink& report) {
  std::string error;
  auto file = BaseMapFile::Open(path, report, error);
  if (!file) std::fprintf(stderr, "kestra-map: %s\n", error.c_str());
  return file;
}

// Reduces both file kinds to one list of sheets: the single sheet of a .map, or each readable tile
// of a .hi.map. The class counts and the elevation grids below are then gathered by the same loops
// for both.
int Info(const std::string& path) {
  StringReportSink report;
  auto file = OpenOne(path, report);
  if (!file) return kRuntimeError;
  MapArea r = file->Region();
  std::printf("File: %s\n", path.c_str());
  std::printf("Kind: %s, version %s\n", file->IsHiRes() ? ".hi.map" : ".map", VersionText(file->Version()).c_str());
  std::printf("Region: west %.4f east %.4f south %.4f north %.4f\n", r.west, r.east, r.south, r.north);
  // Null stands for "no elevation companion" from here on, both in the feature counts and in the
  // elevation line. The pointer refers into file, which stays open until the function returns.
  const ReadOnlyFile* elevation = file->HasElevation() ? &file->Elevation().File() : nullptr;

  std::vector<const MapSheet*> sheets;
  if (auto* map = dynamic_cast<MapFile*>(file.get())) {
    sheets.push_back(&map->Sheet());
    std::printf("Spatial grid: %u x %u cells\n", map->Sheet().GridColumns(), map->Sheet().GridRows());
  } else if (auto* hi = dynamic_cast<HiMapFile*>(file.get())) {
    // Widened to size_t before multiplying so that the product is not limited to the width of the
    // column count.
    size_t entries = static_cast<size_t>(hi->TileColumns()) * hi->TileRows();
    int damaged = 0;
    for (size_t i = 0; i < entries; ++i) {
      // Entries run row by row: with 8 columns, entry 19 is column 3 of row 2. An offset of 0
      // marks a tile that is not present, which is normal and must be skipped before Tile() is
      // asked, or it would be counted as unreadable.
      if (hi->TileOffset(static_cast<int>(i % hi->TileColumns()), static_cast<int>(i / hi->TileColumns())) == 0) continue;
      if (const MapSheet* tile = hi->Tile(i)) sheets.push_back(tile); else ++damaged;
    }
    std::printf("Tiles: %zu of %zu present", sheets.size(), entries);
    if (damaged) std::printf(", %d unreadable", damaged);
    std::printf("\n");
  }
  std::printf("Classes:\n");
  for (int c = 0; c < mapformat::kClassCount; ++c) {
    uint64_t count = 0;
    for (const MapSheet* s : sheets) count += s->FeatureCount(c, file->Data(), elevation);
    if (count > 0) std::printf("  %2d %-15s %llu features\n", c, ClassName(c), static_cast<unsigned long long>(count));
  }
  int grids = 0;
  uint32_t columns = 0, rows = 0;
  for (const MapSheet* s : sheets) {
    if (!s->Grid().Empty()) {
      ++grids;
      // Keeps the size of the last grid found. That is enough because the size is printed only for
      // a .map, which has one sheet; for a .hi.map only the number of grids is shown.
      columns = s->Grid().columns;
      rows = s->Grid().rows;
    }
  }
  if (!elevation) {
    std::printf("Elevation: no companion file\n");
  } else if (file->IsHiRes()) {
    std::printf("Elevation: %s, grids in %d tiles\n", ElevationFile::CompanionPath(path, true).c_str(), grids);
  } else {
    std::printf("Elevation: %s, grid %u x %u\n", ElevationFile::CompanionPath(path, false).c_str(), columns, rows);
  }
  PrintReport(report);
  return kOk;
}

// Prints each feature part the drawing would take, thinned for the frame.
class PrintingSink : public MapFeatureSink {
 public:
  PrintingSink(const MapArea& frame, int detail, BaseMapSet& set) : thinner_(frame), detail_(detail), set_(set) {}

  // Counts the part's vertices before thinning, so the total in Summary includes parts that turn
  // out to lie outside the frame. Values come in pairs, hence the division by two.
  void OnFeature(const MapFeature& f) override {
    ++parts_;
    size_t total = f.values.size() / 2;
    vertices_ += total;
    // A false result means that nothing of the part falls in the frame; kept_ must not be read
    // then, so the method returns before using it.
    if (!thinner_.Thin(f, detail_, kept_)) {
      ++rejected_;
      std::printf("record %u part %d: %zu vertices, outside the frame\n", f.recordIndex, f.part, total);
      return;
    }
    kept += kept_.size() / 2;
    // The name is printed with part 0 only, so a feature of several parts shows it once. It is not
    // added to labels_, which counts the spot heights and places reported through the two label
    // callbacks.
    std::string label = f.hasLabel && f.part == 0 ? "  \"" + set_.ReadLabel(f.labelId) + "\"" : "";
    std::string value = f.featureClass == mapformat::kElevationClass ? "  " + std::to_string(f.record.value) + " ft" : "";
    std::printf("record %u part %d: %zu vertices, %zu kept%s%s%s\n", f.recordIndex, f.part, total, kept_.size() / 2,
                f.flag ? "  flag" : "", value.c_str(), label.c_str());
  }
  void OnElevationLabel(int elevationFt, double lat, double lon) override {
    ++labels_;
    std::printf("spot height %d ft at %.5f %.5f\n", elevationFt, lat, lon);
  }
  void OnPointLabel(uint32_t id, double lat, double lon) override {
    ++labels_;
    std::printf("place \"%s\" at %.5f %.5f\n", set_.ReadLabel(id).c_str(), lat, lon);
  }
  void Summary() const {
    std::printf("%zu parts, %zu of %zu vertices kept, %zu outside the frame, %zu labels\n", parts_, kept, vertices_,
                rejected_, labels_);
  }

 private:
  VertexThinner thinner_;
  int detail_;
  // Held by reference to look up label texts, so the set must outlive the sink.
  BaseMapSet& set_;
  // Output buffer of the latest Thin call, reused from part to part. The running total over the
  // parts is the separate member kept.
  std::vector<float> kept_;
  size_t parts_ = 0, vertices_ = 0, rejected_ = 0, labels_ = 0;
  size_t kept = 0;
};

// Expects the command word in args[0] and the file in args[1]; main checks that both are there.
// When an option is repeated, the last one wins.
int Features(const std::vector<std::string>& args) {
  std::string path = args[1];
  // The -1 values mark options not yet given, which works because valid classes start at 0 and a
  // valid scale is above 0.
  int featureClass = -1;
  double scale = -1;
  int range = 0;
  MapArea area;
  bool haveArea = false;
  std::string problem;
  for (size_t i = 2; i < args.size(); ++i) {
    // The test for a following word is part of the condition, so an option at the very end without
    // its value falls through to the "unknown argument" message.
    if (args[i] == "--class" && i + 1 < args.size()) {
      if (!ToInt(args[++i], featureClass) || featureClass < 0 || featureClass >= mapformat::kClassCount) {
        return Usage("--class takes a class number 0 to 15");
      }
    } else if (args[i] == "--scale" && i + 1 < args.size()) {
      // Written as !(scale > 0) rather than scale <= 0 so that a NaN, for which both comparisons
      // are false, is refused too.
      if (!ToDouble(args[++i], scale) || !(scale > 0)) return Usage("--scale takes pixels per nautical mile above 0");
    } else if (args[i] == "--range" && i + 1 < args.size()) {
      if (!ToInt(args[++i], range) || range < 0) return Usage("--range takes whole nautical miles");
    } else if (args[i] == "--area") {
      if (!ReadArea(args, i + 1, area, problem)) return Usage(problem);
      haveArea = true;
      i += 4;
    } else {
      return Usage("unknown argument \"" + args[i] + "\"");
    }
  }
  if (featureClass < 0 || !haveArea || scale <= 0) return Usage("features needs --class, --area and --scale");

  BaseMapSet set;
  StringReportSink report;
  std::string error;
  if (!set.Add(path, report, error)) {
    std::fprintf(stderr, "kestra-map: %s\n", error.c_str());
    return kRuntimeError;
  }
  // Pass 0 draws .map files and pass 1 .hi.map files. Just one file was added, so its kind decides
  // which pass to look at.
  int pass = set.File(0).IsHiRes() ? 1 : 0;
  BaseMapSelection selection = set.SelectFiles(area, scale);
  int detail = mapdetail::DetailLevel(featureClass, range);
  std::printf("Class %d (%s), scale %g px/nm, detail level %d, %s area, maximum elevation %u ft\n", featureClass,
              ClassName(featureClass), scale, detail, selection.smallArea ? "small (indexed)" : "large",
              selection.maxElevation);
  // An area outside the region, or a class this kind of file does not draw, is a valid answer to
  // the question, so both cases end with the success code.
  if (!BaseMapSet::HasFiles(selection, pass)) {
    std::printf("The area lies outside the file's region.\n");
    return kOk;
  }
  if (!mapdetail::DrawnInPass(featureClass, pass)) {
    std::printf("A %s file does not draw class %d: nothing of it is shown.\n", pass ? ".hi.map" : ".map", featureClass);
    return kOk;
  }
  PrintingSink sink(area, detail, set);
  // Point labels are requested for the populated class alone; for other classes the flags stay 0.
  int labelFlags = featureClass == mapformat::kPopulatedClass ? mapdetail::PointLabelFlags(featureClass, scale, true) : 0;
  BaseMapSet::DrawClass(selection, pass, featureClass, sink, labelFlags);
  sink.Summary();
  return kOk;
}

int MaxElevation(const std::vector<std::string>& args) {
  MapArea area;
  std::string problem;
  // Success guarantees that args holds the command and four numbers, so the options can be read
  // from index 5.
  if (!ReadArea(args, 1, area, problem)) return Usage(problem);
  std::string folders;
  for (size_t i = 5; i < args.size(); ++i) {
    if (args[i] == "--folders" && i + 1 < args.size()) {
      folders = args[++i];
    } else {
      return Usage("unknown argument \"" + args[i] + "\"");
    }
  }
  if (folders.empty()) folders = DataSearchPath();
  BaseMapSet set;
  StringReportSink report;
  std::string summary = set.Load(folders, nullptr, report);
  if (set.FileCount() == 0) {
    std::fprintf(stderr, "kestra-map: no usable base-map files in %s\n", folders.c_str());
    // Prints what follows the first line of the summary. For "a\nb" the break is at 1 and the text
    // from 2, "b", is shown. Without a line break find gives npos, npos + 1 wraps to 0, and the
    // whole summary is printed.
    if (summary.find('\n') + 1 < summary.size()) std::fprintf(stderr, "%s\n", summary.substr(summary.find('\n') + 1).c_str());
    return kRuntimeError;
  }
  BaseMapSelection selection = set.SelectFiles(area, 1);
  // Lists the files chosen for the area in both passes, so that the reader sees which of them
  // could contribute and which have no elevation data.
  for (int pass = 0; pass < 2; ++pass) {
    for (BaseMapFile* file : selection.passes[pass]) {
      std::printf("%s%s\n", file->Path().c_str(), file->HasElevation() ? "" : " (no elevation file)");
    }
  }
  std::printf("Maximum elevation: %u ft\n", selection.maxElevation);
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("");
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return kOk;
  }
  if (args[0] == "info") {
    if (args.size() != 2) return Usage("info takes one file");
    return Info(args[1]);
  }
  if (args[0] == "features") {
    if (args.size() < 2) return Usage("features needs a file");
    return Features(args);
  }
  if (args[0] == "maxelev") return MaxElevation(args);
  // Drops the word "build", since RunMapBuild expects only the words after it.
  if (args[0] == "build") return RunMapBuild(std::vector<std::string>(args.begin() + 1, args.end()));
  return Usage("unknown command \"" + args[0] + "\"");
}
