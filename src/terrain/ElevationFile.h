#pragma once
#include <string>

#include "platform/ReadOnlyFile.h"
#include "terrain/ElevationGrid.h"
#include "terrain/MapLoadSinks.h"

namespace kestra {

// The elevation companion of one base-map file: the handle its elevation grid(s) and
// elevation-band section are read through. A map file without one is used without terrain.
class ElevationFile {
 public:
  // "x.map" -> "x.elv" (up to the last "."), "x.y.hi.map" -> "x.hi.elv" (up to the first
  // "." of the file name).
  static std::string CompanionPath(const std::string& mapPath, bool hiRes);

  // Companion of a .map file, whose elevation header lies at `headerOffset`. A missing file
  // only adds a report line; a short header or a wrong magic or major version fails with
  // its error text.
  bool OpenForMap(const std::string& mapPath, int64_t headerOffset, LoadReportSink& report,
                  std::string& error);
  // Companion of a .hi.map file: header at offset 0 and the checksum of the last 256 bytes.
  bool OpenForHiMap(const std::string& mapPath, LoadReportSink& report, std::string& error);

  bool HasFile() const { return file_.IsOpen(); }
  const ReadOnlyFile& File() const { return file_; }
  // The grid of a .map file (0 x 0 without a companion).
  const ElevationGrid& Grid() const { return grid_; }
  // The grid of a tile whose elevation header lies at `offset`; false when that header
  // cannot be read or is not an elevation header.
  bool ReadGridHeader(int64_t offset, ElevationGrid& grid) const;

 private:
  bool OpenCompanion(const std::string& path);

  ReadOnlyFile file_;
  ElevationGrid grid_;
};

}  // namespace kestra
