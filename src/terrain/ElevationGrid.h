#pragma once
#include <cstdint>

#include "platform/ReadOnlyFile.h"
#include "terrain/MapArea.h"

namespace kestra {

// The whole-degree maximum-elevation grid of one map file (or tile): C x R unsigned 16-bit
// feet after the 32-byte elevation header, row 0 at the region's south edge.
struct ElevationGrid {
  uint32_t columns = 0;
  uint32_t rows = 0;
  int64_t headerOffset = 0;

  bool Empty() const { return columns == 0 || rows == 0; }
  // Raises `inOut` to the highest cell the spans touch (degrees from the region's west and
  // south edges; the upper ends are exclusive, so an area inside one cell reads one value).
  // False, leaving `inOut` alone, when the grid is absent or runs past the end of the file.
  bool RaiseMax(const ReadOnlyFile& file, const AreaSpan& lon, const AreaSpan& lat, uint16_t& inOut) const;
};

}  // namespace kestra
