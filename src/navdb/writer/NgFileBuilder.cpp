/*
 * Gathers tables, areas, rows, byte runs and obstacles in memory and lays them out as one binary
 * file image. The Add calls hand back indices that later calls and cell references use, so a table
 * comes before its areas and an area before its rows. Build fixes the strings and directory sizes
 * first, derives every position from them, then emits the sections in that same order and patches
 * the header last. A row may therefore refer to rows or byte runs added after it.
 */
#include "navdb/writer/NgFileBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "navdb/CheckTransform.h"
#include "navdb/LongitudeBuckets.h"
#include "navdb/NgFormat.h"

namespace kestra::ng2 {
namespace {

// Overwrites four bytes in place, so the buffer must already reach at + 4; Build relies on this to
// fill in the header it reserved.
void Put32(std::string& out, size_t at, uint32_t v) {
  WriteU32(reinterpret_cast<uint8_t*>(&out[at]), v);
}
void Append32(std::string& out, uint32_t v) {
  uint8_t b[4];
  WriteU32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}
// Pads a short name with zeros and cuts a long one; a name that fills the field has no terminator.
void AppendName(std::string& out, const std::string& name) {
  char field[kNameSize] = {};
  std::memcpy(field, name.data(), std::min(name.size(), kNameSize));
  out.append(field, kNameSize);
}
// Clamps before the cast, because converting an out-of-range double to int32_t is undefined. The
// first test is negated so that NaN, which fails every comparison, also becomes the lowest value.
int32_t Scale(double value, double scale) {
  double n = std::round(value / scale);
  if (!(n >= -2147483648.0)) n = -2147483648.0;
  if (n > 2147483647.0) n = 2147483647.0;
  return static_cast<int32_t>(n);
}

}  // namespace

// Build stores texts unmasked, so callers apply this themselves to get a sort key: byte 0xC1, for
// example, compares as 0x41.
std::string PoolText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == 0 || out.size() >= kMaxStringLength) break;
    out.push_back(static_cast<char>(c & 0x7F));
  }
  return out;
}

size_t NgFileBuilder::AddTable(const std::string& name, std::vector<FieldSpec> fields,
                               std::vector<uint32_t> keyFields) {
  Table table{name, std::move(fields), std::move(keyFields), 0};
  // Works on table.fields because the parameter has been moved from. Two ordinary fields and a
  // 2-byte blob give a row of 4 + 4 + 2 = 10 bytes.
  for (FieldSpec& f : table.fields) {
    if (f.type != kFieldBlob) f.size = 4;
    table.rowSize += f.size;
  }
  // Keeps rows of a table without fields at distinct offsets.
  if (table.rowSize == 0) table.rowSize = 4;
  tables_.push_back(std::move(table));
  return tables_.size() - 1;
}

size_t NgFileBuilder::AddArea(const std::string& name, size_t table) {
  areas_.push_back(Area{name, table, {}});
  return areas_.size() - 1;
}

size_t NgFileBuilder::AddRow(size_t area, Cells cells) {
  areas_[area].rows.push_back(std::move(cells));
  return areas_[area].rows.size() - 1;
}

size_t NgFileBuilder::AddBlob(std::vector<uint8_t> bytes) {
  blobs_.push_back(std::move(bytes));
  return blobs_.size() - 1;
}

void NgFileBuilder::AddObstacle(float lat, float lon, uint32_t packed) {
  obstacles_.push_back(Obstacle{lat, lon, packed});
}

std::string NgFileBuilder::Build() const {
  // String pool: offset 0 is the empty string. Each area gets its own run of strings in row
  // order, so a binary search or a tile walk reads neighbouring strings from the same pages.
  std::string pool(1, '\0');
  std::vector<std::vector<uint32_t>> stringAt(areas_.size());
  for (size_t a = 0; a < areas_.size(); ++a) {
    const Area& area = areas_[a];
    const Table& table = tables_[area.table];
    // Starts afresh for each area: a text repeated within an area is stored once, one used in two
    // areas twice.
    std::map<std::string, uint32_t> seen;
    std::vector<uint32_t>& offsets = stringAt[a];
    // One slot per row and field, flattened: with 3 fields, row 2 field 1 is slot 7. Slots of
    // absent or empty texts keep 0, the empty string.
    offsets.assign(area.rows.size() * table.fields.size(), 0);
    for (size_t r = 0; r < area.rows.size(); ++r) {
      for (size_t f = 0; f < table.fields.size(); ++f) {
        const FieldSpec& field = table.fields[f];
        if (field.type != kFieldString && field.type != kFieldStringRef) continue;
        auto it = area.rows[r].find(field.name);
        if (it == area.rows[r].end()) continue;
        const auto* text = std::get_if<std::string>(&it->second);
        if (!text || text->empty()) continue;
        // The offset is taken before the text is appended, so it marks its first byte. If "ABC"
        // comes first it gets 1, and the next new text gets 5.
        auto [entry, added] = seen.emplace(*text, static_cast<uint32_t>(pool.size()));
        if (added) {
          pool += *text;
          pool.push_back('\0');
        }
        offsets[r * table.fields.size() + f] = entry->second;
      }
    }
  }

  std::string tableDir;
  for (const Table& table : tables_) {
    AppendName(tableDir, table.name);
    Append32(tableDir, table.rowSize);
    Append32(tableDir, static_cast<uint32_t>(table.fields.size()));
    for (const FieldSpec& f : table.fields) {
      AppendName(tableDir, f.name);
      tableDir.push_back(static_cast<char>(f.type));
      tableDir.push_back(static_cast<char>(f.size));
    }
    Append32(tableDir, static_cast<uint32_t>(table.keys.size()));
    for (uint32_t k : table.keys) Append32(tableDir, k);
  }
  tableDir.push_back('\0');

  // An entry is a name and three 32-bit words, 20 bytes with an 8-byte name, and one zero byte
  // closes the list. The size is needed up front because the entries hold row positions that lie
  // beyond the directory.
  size_t areaDirSize = areas_.size() * 20 + 1;
  uint64_t tableDirAt = kHeaderSize;
  uint64_t areaDirAt = tableDirAt + tableDir.size();
  uint64_t poolAt = areaDirAt + areaDirSize;
  uint64_t rowsAt = poolAt + pool.size();
  std::vector<uint64_t> areaStart(areas_.size());
  uint64_t at = rowsAt;
  for (size_t i = 0; i < areas_.size(); ++i) {
    areaStart[i] = at;
    // An area at 500 with three 10-byte rows puts the next one at 530; an empty area shares its
    // start with its successor.
    at += uint64_t(areas_[i].rows.size()) * tables_[areas_[i].table].rowSize;
  }
  std::vector<uint64_t> blobAt(blobs_.size());
  for (size_t i = 0; i < blobs_.size(); ++i) {
    blobAt[i] = at;
    at += blobs_[i].size();
  }
  uint64_t obstaclesAt = obstacles_.empty() ? 0 : at;

  std::string out(kHeaderSize, '\0');
  out += tableDir;
  for (size_t i = 0; i < areas_.size(); ++i) {
    const Area& area = areas_[i];
    AppendName(out, area.name);
    Append32(out, static_cast<uint32_t>(area.table));
    Append32(out, static_cast<uint32_t>(areaStart[i]));
    Append32(out, static_cast<uint32_t>(area.rows.size() * tables_[area.table].rowSize));
  }
  out.push_back('\0');
  out += pool;

  for (size_t i = 0; i < areas_.size(); ++i) {
    const Table& table = tables_[areas_[i].table];
    for (size_t r = 0; r < areas_[i].rows.size(); ++r) {
      const Cells& row = areas_[i].rows[r];
      std::string bytes(table.rowSize, '\0');
      size_t offset = 0;
      for (size_t fi = 0; fi < table.fields.size(); ++fi) {
        const FieldSpec& f = table.fields[fi];
        auto it = row.find(f.name);
        uint8_t* cell = reinterpret_cast<uint8_t*>(&bytes[offset]);
        // Advances before any continue, so a skipped cell stays zero and the following ones keep
        // their place.
        offset += f.size;
        if (it == row.end()) continue;
        const CellValue& v = it->second;
        uint32_t word = 0;
        if (auto* i64 = std::get_if<int64_t>(&v)) word = static_cast<uint32_t>(*i64);
        else if (auto* d = std::get_if<double>(&v)) {
          // The field's type, not the cell's, picks the unit; other types use 1.0, so 2.6 is
          // stored as 3.
          double scale = f.type == kFieldCoordinate ? kCoordinateScale
                         : f.type == kFieldScaled   ? kScaledScale
                         : f.type == kFieldFixedPoint ? kFixedPointScale
                                                      : 1.0;
          word = static_cast<uint32_t>(Scale(*d, scale));
        } else if (auto* text = std::get_if<std::string>(&v)) {
          if (f.type == kFieldBlob) {
            std::memcpy(cell, text->data(), std::min<size_t>(text->size(), f.size));
            continue;
          }
          // The first pass gave offsets to string fields only, so text in any other non-blob field
          // yields 0.
          word = stringAt[i][r * table.fields.size() + fi];
        } else if (auto* raw = std::get_if<std::vector<uint8_t>>(&v)) {
          std::memcpy(cell, raw->data(), std::min<size_t>(raw->size(), f.size));
          continue;
        } else if (auto* ref = std::get_if<RowRef>(&v)) {
          word = static_cast<uint32_t>(areaStart[ref->area] +
                                       uint64_t(ref->row) * tables_[areas_[ref->area].table].rowSize);
        } else if (auto* blob = std::get_if<BlobRef>(&v)) {
          word = static_cast<uint32_t>(blobAt[blob->blob]);
        }
        // A blob field need not be four bytes wide, and writing the word directly could run into
        // the next cell or past the row. A 2-byte cell takes the first two bytes; an 8-byte one
        // leaves its last four zero.
        if (f.type == kFieldBlob) {
          uint8_t le[4];
          WriteU32(le, word);
          std::memcpy(cell, le, std::min<size_t>(4, f.size));
        } else {
          WriteU32(cell, word);
        }
      }
      out += bytes;
    }
  }
  for (const auto& blob : blobs_) out.append(reinterpret_cast<const char*>(blob.data()), blob.size());

  if (!obstacles_.empty()) {
    std::vector<Obstacle> sorted = obstacles_;
    auto bucketOf = [](const Obstacle& o) { return BucketOfLongitude(o.lon); };
    // Grouping by bucket makes each bucket one contiguous run, which the index below depends on;
    // within it latitude ascends, and ties keep the order they were added in.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Obstacle& a, const Obstacle& b) {
      int ba = bucketOf(a), bb = bucketOf(b);
      return ba != bb ? ba < bb : a.lat < b.lat;
    });
    int first = bucketOf(sorted.front());
    int last = bucketOf(sorted.back());
    Append32(out, uint32_t(first) << 16 | uint32_t(last));
    // The index has one entry per bucket plus an end entry: buckets 3 to 5 take 4 entries, so
    // records begin 4 + 16 = 20 bytes into the section.
    uint64_t recordsAt = obstaclesAt + 4 + uint64_t(last - first + 2) * 4;
    size_t next = 0;
    // Each entry is the position of the first record in bucket b or later, so an empty bucket
    // starts where the next one does. Records in buckets 3, 3, 5 give record numbers 0, 2, 2, 3.
    for (int b = first; b <= last + 1; ++b) {
      while (next < sorted.size() && bucketOf(sorted[next]) < b) ++next;
      Append32(out, static_cast<uint32_t>(recordsAt + next * kObstacleRecordSize));
    }
    for (const Obstacle& o : sorted) {
      // The 12 bytes must match kObstacleRecordSize, by which the index steps.
      char r[12];
      std::memcpy(r, &o.lat, 4);
      std::memcpy(r + 4, &o.lon, 4);
      WriteU32(reinterpret_cast<uint8_t*>(r + 8), o.packed);
      out.append(r, 12);
    }
  }

  std::string magic = std::string(kMagicPrefix) + header.version;
  std::memcpy(&out[0], magic.data(), std::min(magic.size(), kMagicSize));
  out[kLetterOffset] = header.letter;
  Put32(out, kTableDirOffset, static_cast<uint32_t>(tableDirAt));
  Put32(out, kAreaDirOffset, static_cast<uint32_t>(areaDirAt));
  Put32(out, kPoolOffset, static_cast<uint32_t>(poolAt));
  Put32(out, kDateOffset, header.date);
  Put32(out, kDefaultLatOffset, static_cast<uint32_t>(Scale(header.defaultLat, kCoordinateScale)));
  Put32(out, kDefaultLonOffset, static_cast<uint32_t>(Scale(header.defaultLon, kCoordinateScale)));
  Put32(out, kExtraWordOffset, header.extraWord);
  Put32(out, kObstacleOffset, static_cast<uint32_t>(obstaclesAt));
  // Stays valid through the writes below, since Put32 never resizes the buffer.
  const auto* bytes = reinterpret_cast<const uint8_t*>(out.data());
  Put32(out, kQuickChecksumOffset,
        QuickChecksum(bytes + kChecksummedFrom, static_cast<uint32_t>(out.size())));
  // Sums the buffer with the quick checksum already stored, so the order of the two steps matters
  // if that word lies in the summed range.
  if (header.fullChecksum) {
    CheckTransform check;
    check.Feed(bytes + kChecksummedFrom, out.size() - kChecksummedFrom);
    Put32(out, kFullChecksumOffset, check.Sum());
  }
  return out;
}

}  // namespace kestra::ng2
