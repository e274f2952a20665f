#pragma once
#include <memory>
#include <string>
#include <vector>

#include "terrain/BaseMapFile.h"
#include "terrain/MapLoadSinks.h"

namespace kestra {

// The files of the base-map set that cover one frame's area, and what that area needs.
struct BaseMapSelection {
  MapArea area;
  uint16_t maxElevation = 0;    // highest grid value over the area (0 without terrain)
  bool smallArea = false;       // read through the spatial indexes
  double detailThreshold = 0;   // square degrees
  std::vector<BaseMapFile*> passes[2];  // pass 0: ".map" files, pass 1: ".hi.map" files
};

// All opened base-map files, in load order. Loaded once with the databases; queried by the
// frame builds (one at a time per file handle) and by the tools.
class BaseMapSet {
 public:
  // Opens every "*.hi.map" and then every "*.map" file of the folders of `searchPath`
  // (";"-separated, names beginning with "_" skipped). Report lines go to `report`; the
  // progress sink (may be null) sees "Map file <name>" before each file and stops the
  // loading when it returns false. Returns "Map-files Loaded: <n>\n" followed by the errors
  // of the files that could not be used, one per line.
  std::string Load(const std::string& searchPath, MapProgressSink* progress, LoadReportSink& report);
  // The same over the data search path, as the database loading does.
  std::string Load(MapProgressSink* progress, LoadReportSink& report);
  // Opens one more file at the end of the set; false with its error text.
  bool Add(const std::string& path, LoadReportSink& report, std::string& error);

  size_t FileCount() const { return files_.size(); }
  BaseMapFile& File(size_t index) { return *files_[index]; }

  // The files of each pass that overlap the area, the area's maximum elevation, and the
  // size below which features are too small at `pixelsPerNm`.
  BaseMapSelection SelectFiles(const MapArea& area, double pixelsPerNm);
  static bool HasFiles(const BaseMapSelection& selection, int pass);
  // Offers one class of every file of the pass, in load order, to `sink` (whose own
  // thinning applies the class's detail level); for the populated class also the point
  // labels allowed by `labelFlags`.
  static void DrawClass(const BaseMapSelection& selection, int pass, int featureClass, MapFeatureSink& sink,
                        int labelFlags);
  // The text of a label identifier; empty when it names no file of the set.
  std::string ReadLabel(uint32_t identifier) const;
  // Closes every file.
  void Release() { files_.clear(); }

 private:
  std::vector<std::unique_ptr<BaseMapFile>> files_;
};

}  // namespace kestra
