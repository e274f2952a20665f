/*
 * Opens a single-sheet map file and forwards its queries to that sheet. Open has to parse the
 * sheet first, since the sheet supplies the offset at which the companion's elevation header is
 * read, and the grid found there is then handed back to the sheet for later elevation queries.
 */
#include "terrain/MapFile.h"

#include <cstdio>

namespace kestra {

std::string MapVersionLine(uint32_t version) {
  char line[64];
  // The word 0x00040107 prints as 4.1.7; even 65535.255.255 fits the buffer.
  std::snprintf(line, sizeof line, "\tVersion: %u.%u.%u\r\n", version >> 16, version >> 8 & 0xFF, version & 0xFF);
  return line;
}

bool MapFile::Open(LoadReportSink& report, std::string& error) {
  if (!OpenHandles(error)) return false;
  std::string text;
  if (!sheet_.Parse(data_, 0, text)) {
    error = Titled(text);
    return false;
  }
  report.Append(MapVersionLine(sheet_.Version()));
  if (!elevation_.OpenForMap(path_, sheet_.ElevationHeaderOffset(), report, text)) {
    error = Titled(text);
    return false;
  }
  sheet_.SetGrid(elevation_.Grid());
  return true;
}

bool MapFile::RaiseMaxElevation(const MapArea& area, uint16_t& inOut) {
  return sheet_.RaiseMaxElevation(area, HasElevation() ? &elevation_.File() : nullptr, inOut);
}

void MapFile::ReadClass(int featureClass, const SheetQuery& query, MapFeatureSink& sink) {
  sheet_.ReadClass(featureClass, query, data_, HasElevation() ? &elevation_.File() : nullptr, index_, sink);
}

void MapFile::ReadPoints(int labelFlags, const MapArea& area, MapFeatureSink& sink) {
  // Block B holds the larger places, shown from a smaller scale on.
  bool both = (labelFlags & 1) != 0;
  bool onlyB = (labelFlags & 2) != 0;
  // Block B is wanted in either case, so the second argument is constant and the first alone tells
  // the two flags apart.
  if (both || onlyB) sheet_.ReadPoints(both, true, area, data_, index_, sink);
}

}  // namespace kestra
