/*
 * Finds the elevation file that belongs to a map file, checks it and keeps it open for grid reads.
 * A missing companion is only reported and counts as success, while one that is present but
 * invalid is closed and fails with an error. OpenForMap keeps the single grid header found at the
 * caller's offset; OpenForHiMap checks the header and checksum of the whole file and leaves the
 * grid empty, so grid headers at other offsets are fetched through ReadGridHeader.
 */
#include "terrain/ElevationFile.h"

#include "platform/DirectoryListing.h"
#include "terrain/LittleEndian.h"
#include "terrain/MapFormat.h"
#include "terrain/TailChecksum.h"

namespace kestra {

namespace {

constexpr const char* kCorrupt = "Corrupt or Invalid file";
constexpr const char* kCorruptElevation = "Corrupt or Invalid Elevation file";

bool IsElevationHeader(const unsigned char* h) {
  return LoadU32(h) == mapformat::kElevationMagic &&
         mapformat::MajorOf(LoadU32(h + mapformat::kOffElvVersion)) == mapformat::kMajorVersion;
}

}  // namespace

std::string ElevationFile::CompanionPath(const std::string& mapPath, bool hiRes) {
  size_t slash = mapPath.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The first dot of the name cuts off the double ending: "/d/x.hi.map" gives "/d/x.hi.elv", where
  // the last dot would give "/d/x.hi.hi.elv".
  size_t dot = hiRes ? mapPath.find('.', nameStart) : mapPath.rfind('.');
  // The last dot may sit in a folder name, as in "/d.1/x"; then nothing is cut and the ending is
  // appended.
  if (dot == std::string::npos || dot < nameStart) dot = mapPath.size();
  return mapPath.substr(0, dot) + (hiRes ? ".hi.elv" : ".elv");
}

bool ElevationFile::OpenCompanion(const std::string& path) {
  if (file_.Open(path)) return true;
  // Files copied from other systems often carry upper-case names ("REGION.ELV"); the data
  // folders ignore letter case, so the companion does too.
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  for (const DirectoryEntry& entry : ListDirectory(folder, name)) {
    if (!entry.isFolder && file_.Open(folder + entry.name)) return true;
  }
  return false;
}

bool ElevationFile::OpenForMap(const std::string& mapPath, int64_t headerOffset, LoadReportSink& report,
                               std::string& error) {
  // Cleared first, so that no early return leaves the grid of a file opened before.
  grid_ = {};
  if (!OpenCompanion(CompanionPath(mapPath, false))) {
    report.Append("\t.elv file not present.\r\n");
    return true;
  }
  unsigned char h[mapformat::kElevationHeaderSize];
  if (!file_.ReadExact(headerOffset, h, sizeof h)) {
    file_.Close();
    error = kCorrupt;
    return false;
  }
  if (!IsElevationHeader(h)) {
    file_.Close();
    error = kCorruptElevation;
    return false;
  }
  grid_ = {LoadU32(h + mapformat::kOffElvColumns), LoadU32(h + mapformat::kOffElvRows), headerOffset};
  return true;
}

bool ElevationFile::OpenForHiMap(const std::string& mapPath, LoadReportSink& report, std::string& error) {
  grid_ = {};
  unsigned char h[mapformat::kElevationHeaderSize];
  // Only a failed read counts as unreadable here. A file shorter than the header gets past this
  // test and is refused below as corrupt, where the full header is demanded.
  if (!OpenCompanion(CompanionPath(mapPath, true)) || file_.ReadAt(0, h, sizeof h) < 0) {
    file_.Close();
    report.Append("\t.elv file not present or could not be read.\r\n");
    return true;
  }
  std::optional<uint32_t> checksum = FileTailChecksum(file_);
  if (!file_.ReadExact(0, h, sizeof h) || !IsElevationHeader(h) || !checksum ||
      *checksum != LoadU32(h + mapformat::kOffElvChecksum)) {
    file_.Close();
    error = kCorruptElevation;
    return false;
  }
  return true;
}

bool ElevationFile::ReadGridHeader(int64_t offset, ElevationGrid& grid) const {
  unsigned char h[mapformat::kElevationHeaderSize];
  // The caller's grid is written only after these checks pass, so a failure leaves it as it was.
  if (!file_.IsOpen() || !file_.ReadExact(offset, h, sizeof h) || !IsElevationHeader(h)) return false;
  grid = {LoadU32(h + mapformat::kOffElvColumns), LoadU32(h + mapformat::kOffElvRows), offset};
  return true;
}

}  // namespace kestra
