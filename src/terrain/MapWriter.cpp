/*
 * Encodes sheets held in memory into the bytes of a map file and its elevation companion, then
 * writes both to disk. Each sheet has its own SheetEncoder, whose calls must run in the order
 * Prepare, WriteLabels, WriteBody: the first validates, sorts and assigns label offsets, the
 * second fixes the label bases, the third stores them and appends the rest. Offsets become known
 * only as data is appended, so headers and tables are reserved first and patched later. Encoding
 * finishes before the first write, so bad input leaves existing files as they are.
 */
#include "terrain/MapWriter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Geodesy.h"
#include "platform/AtomicFile.h"
#include "terrain/ByteBuffer.h"
#include "terrain/ElevationFile.h"
#include "terrain/MapDetail.h"
#include "terrain/TailChecksum.h"

namespace kestra {

namespace {

using namespace mapformat;

// Extent of a feature in degrees, kept in double until it is stored.
struct Bounds {
  double west = 0, east = 0, south = 0, north = 0;
};

Bounds BoundsOf(const MapFeatureData& f) {
  // Starts inside out, so that the first vertex replaces all four limits. Prepare refuses features
  // with an empty outline, so these start values do not reach a file.
  Bounds b{1e9, -1e9, 1e9, -1e9};
  for (const auto& ring : f.rings) {
    for (const LonLat& p : ring) {
      b.west = std::min(b.west, p.lonDeg);
      b.east = std::max(b.east, p.lonDeg);
      b.south = std::min(b.south, p.latDeg);
      b.north = std::max(b.north, p.latDeg);
    }
  }
  return b;
}

// Zero-terminated texts of one label base, deduplicated; offset 0 is the empty text that
// stands for "no label".
class LabelBlock {
 public:
  // Gives the text's offset from the label base, reusing that of an equal text. In a new block
  // "A12" gets 1, "B" gets 5 (after three letters and a zero), and "A12" again gets 1. A refused
  // text leaves the block unchanged.
  bool Add(const std::string& text, uint16_t& offset, std::string& error) {
    if (text.empty()) {
      offset = 0;
      return true;
    }
    auto found = offsets_.find(text);
    if (found != offsets_.end()) {
      offset = found->second;
      return true;
    }
    // The limit includes the terminating zero, hence >=. A zero inside the text would end it early
    // for a reader.
    if (text.size() >= static_cast<size_t>(kMaxLabelLength) || text.find('\0') != std::string::npos) {
      error = "Label text too long or not text: " + text.substr(0, 40);
      return false;
    }
    // Records hold the offset in 16 bits, so the block may not grow past what such an offset can
    // reach.
    if (bytes_.size() + text.size() + 1 > 0xFFFF) {
      error = "Too many label texts in one class";
      return false;
    }
    offset = static_cast<uint16_t>(bytes_.size());
    offsets_.emplace(text, offset);
    bytes_ += text;
    bytes_.push_back('\0');
    return true;
  }
  // Appends the block to the map file; its label base.
  uint32_t Write(ByteBuffer& out) const {
    uint64_t at = out.Size();
    out.PutBytes(bytes_);
    return static_cast<uint32_t>(at);
  }
  // The leading zero byte is there from the start, so a size of 1 means that no text was added.
  bool Empty() const { return bytes_.size() == 1; }

 private:
  // This first zero pushes real texts to offset 1 and beyond, which leaves 0 free to mean no
  // label.
  std::string bytes_ = std::string(1, '\0');
  std::map<std::string, uint16_t> offsets_;
};

// Lays out one sheet: its label texts first (they must lie in the first 32 MB of the file),
// then header, tables, point blocks, sections and indexes.
class SheetEncoder {
 public:
  explicit SheetEncoder(const MapSheetData& sheet) : sheet_(sheet) {}

  // Checks the whole sheet before a byte is written and settles the record order of each class.
  // The other methods rely on these checks, for instance on a valid class and a non-empty outline.
  bool Prepare(std::string& error) {
    if (sheet_.maxElevation.size() != static_cast<size_t>(sheet_.gridColumns) * sheet_.gridRows) {
      error = "Elevation grid size does not match its columns and rows";
      return false;
    }
    for (size_t i = 0; i < sheet_.features.size(); ++i) {
      const MapFeatureData& f = sheet_.features[i];
      if (f.featureClass < 0 || f.featureClass >= kClassCount) {
        error = "Feature class out of range";
        return false;
      }
      if (f.rings.empty() || f.rings[0].empty()) {
        error = "Feature without vertices";
        return false;
      }
      // Stores positions in sheet_.features, not copies. The place in this list becomes the record
      // number and, later, the bit number in the index bitmaps.
      classes_[f.featureClass].push_back(i);
    }
    // Size-sorted sections let the reader skip everything too small to show.
    for (int c = 0; c < kClassCount; ++c) {
      if (!mapdetail::IsSizeSorted(c)) continue;
      // The stable sort keeps features of equal size in input order, so the same input gives the
      // same file.
      std::stable_sort(classes_[c].begin(), classes_[c].end(),
                       [&](size_t a, size_t b) { return SizeOf(a) < SizeOf(b); });
    }
    labelOffsets_.assign(sheet_.features.size(), 0);
    for (int c = 0; c < kClassCount; ++c) {
      // Elevation records use the value field for the height, so they have no room for a label
      // offset.
      if (c == kElevationClass) continue;
      for (size_t i : classes_[c]) {
        if (!labels_[c].Add(sheet_.features[i].label, labelOffsets_[i], error)) return false;
      }
    }
    pointOffsets_.assign(sheet_.points.size(), 0);
    for (size_t i = 0; i < sheet_.points.size(); ++i) {
      const MapPointData& p = sheet_.points[i];
      // ReadPoints skips label offset 0, so a point without text could never be shown.
      if (p.label.empty()) {
        error = "Point without a label";
        return false;
      }
      if (!pointLabels_[p.blockB].Add(p.label, pointOffsets_[i], error)) return false;
    }
    return true;
  }

  // A block without texts is not written and its base stays 0. This must precede WriteBody, which
  // copies the bases into the header.
  void WriteLabels(ByteBuffer& map) {
    for (int c = 0; c < kClassCount; ++c) {
      if (!labels_[c].Empty()) labelBases_[c] = labels_[c].Write(map);
    }
    for (int b = 0; b < 2; ++b) {
      if (!pointLabels_[b].Empty()) pointBases_[b] = pointLabels_[b].Write(map);
    }
  }

  // Fills the header and tables at `head` (reserved by the caller) and appends the rest.
  bool WriteBody(ByteBuffer& map, ByteBuffer& elv, uint64_t head, std::string& error) {
    map.PatchU32(head + kOffMagic, kMapMagic);
    map.PatchF32(head + kOffWest, static_cast<float>(sheet_.region.west));
    map.PatchF32(head + kOffEast, static_cast<float>(sheet_.region.east));
    map.PatchF32(head + kOffSouth, static_cast<float>(sheet_.region.south));
    map.PatchF32(head + kOffNorth, static_cast<float>(sheet_.region.north));
    map.PatchU32(head + kOffVersion, sheet_.version);
    map.PatchU32(head + kOffLabelBaseA, pointBases_[0]);
    map.PatchU32(head + kOffLabelBaseB, pointBases_[1]);
    for (int c = 0; c < kClassCount; ++c) map.PatchU32(head + kOffLabelBases + c * 8, labelBases_[c]);

    for (int b = 0; b < 2; ++b) {
      uint32_t count = 0;
      // The count stands in front of the records, so the points of this block are counted before
      // they are written.
      for (const MapPointData& p : sheet_.points) count += p.blockB == (b == 1);
      if (count == 0) continue;
      map.PatchU32(head + (b ? kOffPointBlockB : kOffPointBlockA), static_cast<uint32_t>(map.Size()));
      map.PutU32(count);
      for (size_t i = 0; i < sheet_.points.size(); ++i) {
        const MapPointData& p = sheet_.points[i];
        if (p.blockB != (b == 1)) continue;
        map.PutU16(pointOffsets_[i]);
        // Points store latitude first and in degrees, unlike ring vertices, which store longitude
        // first and in radians.
        map.PutF32(static_cast<float>(p.latDeg));
        map.PutF32(static_cast<float>(p.lonDeg));
      }
    }

    {
      // Each sheet appends its own header and grid to the elevation file, so in a tiled map many
      // of them share one file and the map header says where this one starts.
      uint64_t elvHead = elv.Reserve(kElevationHeaderSize);
      elv.PatchU32(elvHead, kElevationMagic);
      elv.PatchU32(elvHead + kOffElvVersion, sheet_.version);
      elv.PatchU32(elvHead + kOffElvColumns, sheet_.gridColumns);
      elv.PatchU32(elvHead + kOffElvRows, sheet_.gridRows);
      for (uint16_t v : sheet_.maxElevation) elv.PutU16(v);
      map.PatchU32(head + kOffElevationHeader, static_cast<uint32_t>(elvHead));
    }

    for (int c = 0; c < kClassCount; ++c) {
      if (classes_[c].empty()) continue;
      ByteBuffer& out = c == kElevationClass ? elv : map;
      // The offset counts from the start of whichever file receives the section, and must be taken
      // before WriteSection appends to it.
      map.PatchU32(head + kSectionTable + c * 4, static_cast<uint32_t>(out.Size()));
      if (!WriteSection(c, out, error)) return false;
    }

    if (sheet_.spatialIndex) WriteIndexes(map, head);
    // The top bit of a record's data word is the flag, so offsets have only 31 bits. Testing the
    // final sizes also covers the narrowing casts made on the way, since an offset cannot exceed
    // its file's size.
    if (map.Size() > kDataOffsetMask || elv.Size() > kDataOffsetMask) {
      error = "Map data too large for 31-bit offsets";
      return false;
    }
    return true;
  }

 private:
  // An explicit size wins; otherwise it is the area of the bounding box in square degrees, so 0.5
  // by 0.2 degrees gives 0.1. Sorting and the stored record both use this method, which keeps the
  // stored sizes in ascending order for the reader's binary search.
  float SizeOf(size_t i) const {
    const MapFeatureData& f = sheet_.features[i];
    if (f.size) return *f.size;
    Bounds b = BoundsOf(f);
    return static_cast<float>((b.east - b.west) * (b.north - b.south));
  }

  // Writes the count, then reserves all records, then appends the vertex data feature by feature
  // and patches each record once its data offset is known.
  bool WriteSection(int c, ByteBuffer& out, std::string& error) {
    const std::vector<size_t>& members = classes_[c];
    out.PutU32(static_cast<uint32_t>(members.size()));
    uint64_t records = out.Reserve(members.size() * kFeatureRecordSize);
    for (size_t n = 0; n < members.size(); ++n) {
      const MapFeatureData& f = sheet_.features[members[n]];
      Bounds b = BoundsOf(f);
      uint64_t data = out.Size();
      uint64_t ringsStart = 0;
      for (size_t r = 0; r < f.rings.size(); ++r) {
        // The list length counts floats, not vertices: 4 vertices give 8.
        out.PutU32(static_cast<uint32_t>(f.rings[r].size() * 2));
        for (const LonLat& p : f.rings[r]) {
          out.PutF32(static_cast<float>(p.lonDeg * kRadPerDeg));
          out.PutF32(static_cast<float>(p.latDeg * kRadPerDeg));
        }
        // Marks the end of the outline. Only what follows counts as additional rings, so a feature
        // with one ring stores 0.
        if (r == 0) ringsStart = out.Size();
      }
      uint64_t ringsBytes = out.Size() - ringsStart;
      // The length has 16 bits in the record. A ring of 3 vertices takes 4 + 24 = 28 bytes of it.
      if (ringsBytes > 0xFFFF) {
        error = "Additional rings of one feature too large";
        return false;
      }
      uint64_t at = records + n * kFeatureRecordSize;
      out.PatchF32(at, SizeOf(members[n]));
      out.PatchF32(at + 4, static_cast<float>(b.west));
      out.PatchF32(at + 8, static_cast<float>(b.east));
      out.PatchF32(at + 12, static_cast<float>(b.south));
      out.PatchF32(at + 16, static_cast<float>(b.north));
      // Heights below zero are stored as 0 and those above 65535 as 65535, because the field is
      // unsigned 16-bit.
      uint16_t value = c == kElevationClass ? static_cast<uint16_t>(std::clamp(f.elevationFt, 0, 0xFFFF))
                                            : labelOffsets_[members[n]];
      // Writes two 16-bit fields at once: the value in the low half lands at byte 20 and the ring
      // length in the high half at byte 22, where DecodeRecord reads them.
      out.PatchU32(at + 20, static_cast<uint32_t>(value) | static_cast<uint32_t>(ringsBytes) << 16);
      out.PatchU32(at + 24, static_cast<uint32_t>(data) | (f.flag ? kDataFlagBit : 0));
    }
    return true;
  }

  // One bitmap per grid cell of 1/3 degree of latitude by 1/(3 cos(mid-latitude)) degree of
  // longitude, with the bit of every feature whose bounds reach into the cell.
  void WriteIndexes(ByteBuffer& map, uint64_t head) {
    // Cells from the single-precision region and bounds the reader will see, so that both
    // sides put a cell boundary at the same place.
    auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    const MapArea r{f(sheet_.region.west), f(sheet_.region.east), f(sheet_.region.south), f(sheet_.region.north)};
    double perLon = kIndexCellsPerDegree * std::cos(r.MidLatitude() * kRadPerDeg);
    // At least one cell, even for a region without width. Near latitude 60, a width of 1.9 degrees
    // gives 1.9 * 1.5 = 2.85, so 3 columns.
    uint32_t columns = std::max<uint32_t>(1, static_cast<uint32_t>(std::ceil(r.Width() * perLon)));
    uint32_t rows = std::max<uint32_t>(1, static_cast<uint32_t>(std::ceil(r.Height() * kIndexCellsPerDegree)));
    // This is the size of the index grid. The sheet's own gridColumns and gridRows describe the
    // elevation grid and go to the elevation file.
    map.PatchU32(head + kOffGridColumns, columns);
    map.PatchU32(head + kOffGridRows, rows);
    auto cell = [](double v, double per, uint32_t count) {
      // A bound exactly on the far edge would give cell `count`, one past the end, so it is held
      // at the last cell: 2 degrees at 3 per degree gives 6, held at 5 when there are 6 cells.
      return static_cast<uint32_t>(std::clamp(std::floor(v * per), 0.0, static_cast<double>(count - 1)));
    };
    for (int c = 0; c < kClassCount; ++c) {
      const std::vector<size_t>& members = classes_[c];
      if (members.empty()) continue;
      // Must match the size IndexSelection computes from the record count: 9 features need 2 bytes
      // and take 4.
      size_t bitmapBytes = ((members.size() + 7) / 8 + 3) & ~static_cast<size_t>(3);
      std::vector<std::string> bitmaps(static_cast<size_t>(columns) * rows);
      for (size_t n = 0; n < members.size(); ++n) {
        Bounds d = BoundsOf(sheet_.features[members[n]]);
        Bounds b{f(d.west), f(d.east), f(d.south), f(d.north)};
        uint32_t c0 = cell(b.west - r.west, perLon, columns), c1 = cell(b.east - r.west, perLon, columns);
        uint32_t r0 = cell(b.south - r.south, kIndexCellsPerDegree, rows);
        uint32_t r1 = cell(b.north - r.south, kIndexCellsPerDegree, rows);
        // Both limits are inclusive, so a feature is entered in every cell its bounding box
        // touches, even where its outline does not pass.
        for (uint32_t y = r0; y <= r1; ++y) {
          for (uint32_t x = c0; x <= c1; ++x) {
            std::string& bits = bitmaps[static_cast<size_t>(y) * columns + x];
            if (bits.empty()) bits.assign(bitmapBytes, '\0');
            // Bits run from the lowest upward, as IndexSelection tests them: feature 10 sets bit 2
            // of byte 1.
            bits[n / 8] = static_cast<char>(bits[n / 8] | 1 << (n % 8));
          }
        }
      }
      map.PatchU32(head + kIndexTable + c * 4, static_cast<uint32_t>(map.Size()));
      uint64_t table = map.Reserve(bitmaps.size() * 4);
      for (size_t i = 0; i < bitmaps.size(); ++i) {
        // A cell without features gets no bitmap, and the reader recognises it by a table entry of
        // 0.
        if (bitmaps[i].empty()) continue;
        map.PatchU32(table + i * 4, static_cast<uint32_t>(map.Size()));
        map.PutBytes(bitmaps[i]);
      }
    }
  }

  const MapSheetData& sheet_;
  std::vector<size_t> classes_[kClassCount];
  LabelBlock labels_[kClassCount];
  LabelBlock pointLabels_[2];
  std::vector<uint16_t> labelOffsets_;
  std::vector<uint16_t> pointOffsets_;
  uint32_t labelBases_[kClassCount] = {};
  uint32_t pointBases_[2] = {};
};

// The checksum covers the last 256 bytes; the file is padded so that they never include the
// header field that holds it.
void SealWithChecksum(ByteBuffer& file, uint64_t field) {
  // With the field at byte 20 the file needs 20 + 4 + 256 = 280 bytes, so one of 200 bytes gets 80
  // zeros.
  if (file.Size() < field + 4 + kChecksumSpan) file.PutZeros(field + 4 + kChecksumSpan - file.Size());
  std::string_view bytes = file.Bytes();
  // Patching the field does not alter the bytes just summed, because the padding keeps them apart.
  // Nothing may be appended or patched in the tail after this.
  file.PatchU32(field, TailChecksum(bytes.substr(bytes.size() - kChecksumSpan)));
}

}  // namespace

// `out` is assigned only when everything has succeeded, so on failure the caller's bytes stay as
// they were.
bool EncodeMapFiles(const MapSheetData& sheet, MapFileBytes& out, std::string& error) {
  SheetEncoder encoder(sheet);
  if (!encoder.Prepare(error)) return false;
  ByteBuffer map;
  ByteBuffer elv;
  // A .map file starts with its header and tables; the label texts follow them.
  uint64_t prefix = map.Reserve(kSheetPrefixSize);
  encoder.WriteLabels(map);
  if (!encoder.WriteBody(map, elv, prefix, error)) return false;
  out.map = map.Bytes();
  out.elevation = elv.Bytes();
  return true;
}

bool EncodeHiMapFiles(const HiMapData& data, MapFileBytes& out, std::string& error) {
  // A region across the 180 degree meridian has east below west: from 170 to -170 gives -340 + 360
  // = 20 degrees.
  int width = data.east - data.west < 0 ? data.east - data.west + 360 : data.east - data.west;
  int height = data.north - data.south < 0 ? data.north - data.south + 180 : data.north - data.south;
  int columns = width * kTileColumnsPerDegree;
  // A copy, because missing tile regions are filled in below. The encoders keep references to its
  // sheets, so it must outlive them and gain or lose no tile.
  std::map<std::pair<int, int>, MapSheetData> tiles = data.tiles;
  std::vector<std::pair<std::pair<int, int>, std::unique_ptr<SheetEncoder>>> encoders;
  for (auto& [key, sheet] : tiles) {
    auto [column, row] = key;
    if (column < 0 || column >= columns || row < 0 || row >= height) {
      error = "Tile outside the region";
      return false;
    }
    if (sheet.region == MapArea{}) {
      double west = data.west + column / static_cast<double>(kTileColumnsPerDegree);
      double east = west + 1.0 / kTileColumnsPerDegree;
      // East may stay at exactly 180 while west may not: a tile ending on the meridian has east
      // 180, and one starting there has west -180. An east of 180.5 becomes -179.5.
      if (east > 180) east -= 360;
      if (west >= 180) west -= 360;
      sheet.region = {west, east, static_cast<double>(data.south + row), static_cast<double>(data.south + row + 1)};
    }
    auto encoder = std::make_unique<SheetEncoder>(sheet);
    if (!encoder->Prepare(error)) return false;
    encoders.emplace_back(key, std::move(encoder));
  }

  ByteBuffer map;
  map.Reserve(kHeaderSize);
  map.PatchU32(kOffMagic, kHiMapMagic);
  map.PatchI32(kOffWest, data.west);
  map.PatchI32(kOffEast, data.east);
  map.PatchI32(kOffSouth, data.south);
  map.PatchI32(kOffNorth, data.north);
  map.PatchU32(kOffHiVersion, data.version);
  // One offset per tile place, row by row from the south; a place without a tile is not patched.
  uint64_t table = map.Reserve(static_cast<uint64_t>(columns) * height * 4);
  // All label texts first, so that every one lies within reach of a label identifier.
  for (auto& [key, encoder] : encoders) encoder->WriteLabels(map);

  ByteBuffer elv;
  elv.Reserve(kElevationHeaderSize);
  elv.PatchU32(0, kElevationMagic);
  elv.PatchU32(kOffElvVersion, data.version);
  for (auto& [key, encoder] : encoders) {
    auto [column, row] = key;
    // Takes the end of the file before the next statement reserves the tile's prefix there, so the
    // entry points to the tile's header.
    map.PatchU32(table + (static_cast<uint64_t>(row) * columns + column) * 4, static_cast<uint32_t>(map.Size()));
    if (!encoder->WriteBody(map, elv, map.Reserve(kSheetPrefixSize), error)) return false;
  }
  // Both files are sealed after the last tile, since each append moves the tail that the checksum
  // covers.
  SealWithChecksum(elv, kOffElvChecksum);
  SealWithChecksum(map, kOffHiChecksum);
  out.map = map.Bytes();
  out.elevation = elv.Bytes();
  return true;
}

namespace {

bool WriteOne(const std::string& path, const std::string& bytes, std::string& error) {
  std::error_code why;
  if (WriteFileAtomically(path, bytes, why)) return true;
  error = FileErrorText("write", path, why);
  return false;
}

}  // namespace

// The elevation file goes first, so a failure there stops the map from being replaced. Without
// withElevation an existing companion is left as it is.
bool WriteMapFiles(const std::string& mapPath, const MapSheetData& sheet, std::string& error, bool withElevation) {
  MapFileBytes bytes;
  if (!EncodeMapFiles(sheet, bytes, error)) return false;
  if (withElevation && !WriteOne(ElevationFile::CompanionPath(mapPath, false), bytes.elevation, error)) return false;
  return WriteOne(mapPath, bytes.map, error);
}

bool WriteHiMapFiles(const std::string& hiMapPath, const HiMapData& data, std::string& error) {
  MapFileBytes bytes;
  if (!EncodeHiMapFiles(data, bytes, error)) return false;
  // && keeps the same order as WriteMapFiles: the map is written only once its elevation file is
  // in place.
  return WriteOne(ElevationFile::CompanionPath(hiMapPath, true), bytes.elevation, error) &&
         WriteOne(hiMapPath, bytes.map, error);
}

}  // namespace kestra
