/*
 * Answers a maximum-elevation query straight from disk: degree spans become half-open cell ranges,
 * the touched rows are read as one block, and the columns in range are folded into the caller's
 * running maximum.
 */
#include "terrain/ElevationGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "terrain/LittleEndian.h"
#include "terrain/MapFormat.h"

namespace kestra {

namespace {

// Cells [first, last) touched by a span, at least one, inside 0 ... count - 1.
void CellRange(const AreaSpan& span, uint32_t count, uint32_t& first, uint32_t& last) {
  double from = std::isfinite(span.from) ? std::floor(span.from) : 0.0;
  double to = std::isfinite(span.to) ? std::ceil(span.to) : 0.0;
  // Needs a count of at least 1, since count - 1 would wrap at zero; the Empty() test in RaiseMax
  // rules that out.
  double lo = std::clamp(from, 0.0, static_cast<double>(count - 1));
  // With count 10, a span from 2.3 to 4.1 gives cells 2, 3 and 4; a point at 3.0 floors and ceils
  // to 3, and the lower limit lo + 1 still makes it cell 3.
  double hi = std::clamp(to, lo + 1, static_cast<double>(count));
  first = static_cast<uint32_t>(lo);
  last = static_cast<uint32_t>(hi);
}

}  // namespace

bool ElevationGrid::RaiseMax(const ReadOnlyFile& file, const AreaSpan& lon, const AreaSpan& lat,
                             uint16_t& inOut) const {
  if (Empty() || !file.IsOpen()) return false;
  uint64_t cells = static_cast<uint64_t>(columns) * rows;
  int64_t start = headerOffset + mapformat::kElevationHeaderSize;
  // The start is tested first, so the subtraction cannot be negative when it is cast to unsigned.
  if (start < 0 || start > file.Size() || cells * 2 > static_cast<uint64_t>(file.Size() - start)) {
    return false;
  }
  uint32_t c0, c1, r0, r1;
  CellRange(lon, columns, c0, c1);
  CellRange(lat, rows, r0, r1);
  // Only the rows the area touches are read; the grid itself was checked whole above.
  std::vector<unsigned char> bytes(static_cast<size_t>(r1 - r0) * columns * 2);
  if (!file.ReadExact(start + static_cast<int64_t>(r0) * columns * 2, bytes.data(), bytes.size())) {
    return false;
  }
  for (uint32_t r = r0; r < r1; ++r) {
    const unsigned char* row = bytes.data() + static_cast<size_t>(r - r0) * columns * 2;
    for (uint32_t c = c0; c < c1; ++c) inOut = std::max(inOut, LoadU16(row + c * 2));
  }
  return true;
}

}  // namespace kestra
