#pragma once
#include <cstddef>
#include <cstdint>

#include "navdb/AreaBox.h"

namespace kestra {

class AirspaceRecord;
class AreaVisitor;
class BinaryDatabaseFile;

// The airspace of one binary file: the rows of its "B" tile areas and the outline runs that
// its "Bdry2" rows point at.
class AirspaceReader {
 public:
  // An outline keeps at most this many parts, each of at most this many bytes (200 points).
  static constexpr int kMaxParts = 200;
  static constexpr size_t kMaxPartBytes = 1600;

  // Offers every row of the tiles of the box, widened by one tile on each side, as an
  // AirspaceRecord. An airspace lies in every tile it touches, so it is offered once per
  // tile. True when the visitor ended the walk.
  static bool SearchTiles(const BinaryDatabaseFile& file, int32_t fileIndex, const AreaBox& box,
                          AreaVisitor& visitor, void* context);
  // Hands the outline parts of the airspace, in row order, to the visitor's AddOutline; a
  // run is cut to its first 1600 bytes and runs beyond the end of the file to what the file
  // holds. Returns the number of parts handed over.
  static int LoadOutline(const BinaryDatabaseFile& file, const AirspaceRecord& airspace,
                         AreaVisitor& visitor, void* context);
};

}  // namespace kestra
