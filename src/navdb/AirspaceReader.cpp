/*
 * Walks the airspace rows of one binary file and feeds them to a visitor, whose nonzero answer
 * ends the walk. A search turns the box into whole-degree tiles, opens each tile's area and
 * decodes its rows into records. Outlines are a second step, in which a record's id picks the rows
 * that give offset and length of each run of floats. The file passed then must be the one the
 * record came from, as ids count inside a file.
 */
#include "navdb/AirspaceReader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "navdb/AirspaceRecord.h"
#include "navdb/AreaVisitor.h"
#include "navdb/BinaryDatabaseFile.h"
#include "navdb/LongitudeBuckets.h"
#include "navdb/NgFormat.h"

namespace kestra {
namespace {

// A box beyond these bounds is not a place on the earth; it finds nothing.
bool UsableBox(const AreaBox& box) {
  // The limit also keeps the later conversions from double to long in range, which NaN or a huge
  // value would break.
  for (double v : {box.west, box.east, box.south, box.north}) {
    if (!std::isfinite(v) || std::fabs(v) > 1e6) return false;
  }
  return true;
}

}  // namespace

bool AirspaceReader::SearchTiles(const BinaryDatabaseFile& file, int32_t fileIndex,
                                 const AreaBox& box, AreaVisitor& visitor, void* context) {
  if (!UsableBox(box)) return false;
  // A tile beyond each side: outlines are stored in the tiles their boxes touch.
  const LongitudeDegrees degrees = LongitudeDegreesOf(box.west, box.east);
  long lonFirst = degrees.first - 1;
  long lonEnd = degrees.end + 1;
  // South 38.2 and north 39.5 give latFirst 37 and latEnd 41, so rows 37 to 40 are visited.
  long latFirst = static_cast<long>(std::floor(box.south)) - 1;
  long latEnd = static_cast<long>(std::ceil(box.north)) + 1;
  if (latEnd < latFirst) latEnd += 180;
  // The whole earth at most: beyond that the same tiles would only come round again.
  lonEnd = std::min(lonEnd, lonFirst + 360);
  latEnd = std::min(latEnd, latFirst + 180);

  FieldSet fields;
  for (long lon = lonFirst; lon < lonEnd; ++lon) {
    int lonIndex = ng2::TileLonIndex(lon);
    for (long lat = latFirst; lat < latEnd; ++lat) {
      auto cursor = file.OpenArea(ng2::TileName('B', lonIndex, ng2::TileLatIndex(lat)), nullptr,
                                  AreaCursor::kWalk, {});
      if (!cursor) continue;
      while (const RowView* row = cursor->Next()) {
        file.DecodeRow(*row, fields);
        // The record lives for one turn of the loop; a visitor that keeps it needs a copy.
        AirspaceRecord airspace = AirspaceRecord::FromRow(fields, file, nullptr, fileIndex);
        if (visitor.VisitAirspace(airspace, context) != 0) return true;
      }
    }
  }
  return false;
}

int AirspaceReader::LoadOutline(const BinaryDatabaseFile& file, const AirspaceRecord& airspace,
                                AreaVisitor& visitor, void* context) {
  auto cursor = file.OpenArea("Bdry2", nullptr, AreaCursor::kNumber, std::to_string(airspace.id));
  if (!cursor) return 0;
  FieldSet fields;
  float points[kMaxPartBytes / sizeof(float)];
  int rows = 0, parts = 0;
  while (rows < kMaxParts) {
    const RowView* row = cursor->Next();
    if (!row) break;
    // Rows without offset or length count too, so kMaxParts bounds the rows read.
    ++rows;
    file.DecodeRow(*row, fields);
    if (!fields.Has("BIN_OFFS") || !fields.Has("BIN_LEN")) continue;
    uint32_t offset = static_cast<uint32_t>(fields.Int("BIN_OFFS"));
    uint32_t length = static_cast<uint32_t>(fields.Int("BIN_LEN"));
    size_t wanted = std::min<size_t>(length, kMaxPartBytes);
    size_t read = file.Reader().ReadSome(offset, points, wanted);
    // A trailing piece shorter than a float is dropped; the count is in floats, at most 400.
    int count = static_cast<int>(read / sizeof(float));
    if (count == 0) continue;
    ++parts;
    if (visitor.AddOutline(points, count, context) != 0) break;
  }
  return parts;
}

}  // namespace kestra
