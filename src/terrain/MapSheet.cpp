/*
 * Parses the fixed prefix of a sheet into file offsets, then follows those offsets to read
 * features, points and elevation maxima and hand them to the caller. Parse has to succeed first;
 * the reading methods are const and keep nothing between calls. ReadClass drives most of the work:
 * FeatureCount validates the section, IndexSelection or a binary search narrows the records, and
 * ReadValues fetches vertices for those that pass the bounds and size tests. Counts taken from the
 * file are checked against its size before buffers are sized from them.
 */
#include "terrain/MapSheet.h"

#include <algorithm>
#include <cmath>

#include "core/Geodesy.h"
#include "terrain/ChunkedReader.h"
#include "terrain/LittleEndian.h"
#include "terrain/MapDetail.h"

namespace kestra {

namespace {

constexpr const char* kCorrupt = "Corrupt or Invalid file";
constexpr const char* kWrongVersion = "Wrong version - pls update";

// Unpacks one 28-byte record: five floats, two 16-bit fields and the data word. The value field is
// an elevation in the elevation class and a label offset in the other classes.
FeatureRecord DecodeRecord(const unsigned char* p) {
  FeatureRecord r;
  r.size = LoadF32(p);
  r.west = LoadF32(p + 4);
  r.east = LoadF32(p + 8);
  r.south = LoadF32(p + 12);
  r.north = LoadF32(p + 16);
  r.value = LoadU16(p + 20);
  r.ringsBytes = LoadU16(p + 22);
  r.dataWord = LoadU32(p + 24);
  return r;
}

// Whether `length` bytes at `offset` lie inside a file of `size` bytes.
bool Fits(uint64_t offset, uint64_t length, int64_t size) {
  // Subtracting instead of adding keeps a huge length from wrapping the sum, and the first test
  // keeps the subtraction from going below zero.
  return offset <= static_cast<uint64_t>(size) && length <= static_cast<uint64_t>(size) - offset;
}

// Cells [first, last) of a span scaled to cells, inside 0 ... count.
void Cells(double from, double to, double perDegree, uint32_t count, uint32_t& first, uint32_t& last) {
  // Rounds outward so that partly covered cells count: at 3 cells per degree, 0.5 to 1.2 degrees
  // gives floor(1.5) = 1 and ceil(3.6) = 4, so cells 1, 2 and 3.
  double lo = std::floor(perDegree * std::max(0.0, from));
  double hi = std::ceil(perDegree * to);
  // Converting a NaN to an integer is undefined, and clamp would let it through, so a non-finite
  // span becomes an empty one.
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0;
  first = static_cast<uint32_t>(std::clamp(lo, 0.0, static_cast<double>(count)));
  // The lower limit is `first`, so last - first cannot wrap below zero when the caller sizes a row
  // with it.
  last = static_cast<uint32_t>(std::clamp(hi, static_cast<double>(first), static_cast<double>(count)));
}

// Reads one vertex list (u32 count K, K floats) at `offset`, appending the values to `out`;
// false when it runs past `limit` (the end of the file or of a rings block).
bool ReadValues(ChunkedReader& reader, uint64_t offset, uint64_t limit, std::vector<unsigned char>& bytes,
                std::vector<float>& out, uint64_t& next) {
  uint32_t k = 0;
  // This test comes before the subtraction below, which would wrap if fewer than 4 bytes were left
  // before the limit.
  if (offset + 4 > limit || !reader.ReadU32(static_cast<int64_t>(offset), k)) return false;
  uint64_t length = static_cast<uint64_t>(k) * 4;
  if (length > limit - offset - 4) return false;
  bytes.resize(length);
  if (length > 0 && !reader.Read(static_cast<int64_t>(offset + 4), bytes.data(), length)) return false;
  // `out` grows only after the read has succeeded, so a failed list leaves the values of earlier
  // parts as they were.
  size_t base = out.size();
  out.resize(base + k);
  for (uint32_t i = 0; i < k; ++i) out[base + i] = LoadF32(bytes.data() + i * 4);
  next = offset + 4 + length;
  return true;
}

}  // namespace

// Reads in two steps, so that a file of another major version is reported as such even when it is
// too short for the full prefix. On failure some members may already hold new values, so the sheet
// must not be used.
bool MapSheet::Parse(const ReadOnlyFile& file, int64_t offset, std::string& error) {
  unsigned char h[mapformat::kSheetPrefixSize];
  if (!file.ReadExact(offset, h, mapformat::kHeaderSize) || LoadU32(h) != mapformat::kMapMagic) {
    error = kCorrupt;
    return false;
  }
  region_ = {LoadF32(h + mapformat::kOffWest), LoadF32(h + mapformat::kOffEast),
             LoadF32(h + mapformat::kOffSouth), LoadF32(h + mapformat::kOffNorth)};
  if (region_ == MapArea{}) {
    error = kCorrupt;
    return false;
  }
  version_ = LoadU32(h + mapformat::kOffVersion);
  if (mapformat::MajorOf(version_) != mapformat::kMajorVersion) {
    error = kWrongVersion;
    return false;
  }
  if (!file.ReadExact(offset + mapformat::kHeaderSize, h + mapformat::kHeaderSize,
                      mapformat::kSheetPrefixSize - mapformat::kHeaderSize)) {
    error = kCorrupt;
    return false;
  }
  gridColumns_ = LoadU32(h + mapformat::kOffGridColumns);
  gridRows_ = LoadU32(h + mapformat::kOffGridRows);
  labelBaseA_ = LoadU32(h + mapformat::kOffLabelBaseA);
  pointBlockA_ = LoadU32(h + mapformat::kOffPointBlockA);
  labelBaseB_ = LoadU32(h + mapformat::kOffLabelBaseB);
  pointBlockB_ = LoadU32(h + mapformat::kOffPointBlockB);
  elevationHeaderOffset_ = LoadU32(h + mapformat::kOffElevationHeader);
  // Label bases lie 8 bytes apart, while the section and index tables are plain 4-byte arrays.
  for (int c = 0; c < mapformat::kClassCount; ++c) {
    labelBases_[c] = LoadU32(h + mapformat::kOffLabelBases + c * 8);
    sections_[c] = LoadU32(h + mapformat::kSectionTable + c * 4);
    indexes_[c] = LoadU32(h + mapformat::kIndexTable + c * 4);
  }
  return true;
}

uint32_t MapSheet::FeatureCount(int featureClass, const ReadOnlyFile& data, const ReadOnlyFile* elevation) const {
  const ReadOnlyFile* source = featureClass == mapformat::kElevationClass ? elevation : &data;
  uint32_t offset = featureClass >= 0 && featureClass < mapformat::kClassCount ? sections_[featureClass] : 0;
  if (!source || !source->IsOpen() || offset == 0) return 0;
  unsigned char bytes[4];
  if (!source->ReadExact(offset, bytes, 4)) return 0;
  uint32_t n = LoadU32(bytes);
  // Both products are 64-bit: a damaged count of 200,000,000 records of 28 bytes needs
  // 5,600,000,000 bytes, which would wrap in 32 bits and could seem to fit.
  return Fits(offset + 4ull, n * static_cast<uint64_t>(mapformat::kFeatureRecordSize), source->Size()) ? n : 0;
}

// Merges the bitmaps of the cells the area touches and lists the set bits as record numbers. False
// means the caller must go through the whole section; true with an empty list means that nothing
// is there. The class is not range-checked here, ReadClass does that.
bool MapSheet::IndexSelection(int featureClass, uint32_t count, const MapArea& area, const ReadOnlyFile& data,
                              std::vector<uint32_t>& out) const {
  uint32_t offset = indexes_[featureClass];
  if (offset == 0 || gridColumns_ == 0 || gridRows_ == 0) return false;
  uint64_t cells = static_cast<uint64_t>(gridColumns_) * gridRows_;
  // The division comes first, so that cells * 4 cannot wrap in the call to Fits.
  if (cells > static_cast<uint64_t>(data.Size()) / 4 || !Fits(offset, cells * 4, data.Size())) return false;

  // Meridians converge towards the poles, so columns per degree shrink with the cosine: about 1.5
  // at a middle latitude of 60 degrees. WriteIndexes uses the same formula, and the two must stay
  // equal or the wrong cells are read.
  double perLonDegree = mapformat::kIndexCellsPerDegree * std::cos(region_.MidLatitude() * kRadPerDeg);
  AreaSpan lon = RelativeLongitudes(area, region_);
  AreaSpan lat = RelativeLatitudes(area, region_);
  uint32_t c0, c1, r0, r1;
  Cells(lon.from, std::min(region_.Width(), lon.to), perLonDegree, gridColumns_, c0, c1);
  Cells(lat.from, std::min(region_.Height(), lat.to), mapformat::kIndexCellsPerDegree, gridRows_, r0, r1);

  // One bit per record, rounded up to whole 4-byte words: 33 records need 5 bytes and take 8. The
  // writer rounds the same way.
  size_t bitmapBytes = ((static_cast<size_t>(count) + 7) / 8 + 3) & ~static_cast<size_t>(3);
  std::vector<unsigned char> combined(bitmapBytes, 0);
  std::vector<unsigned char> bitmap(bitmapBytes);
  std::vector<unsigned char> row(static_cast<size_t>(c1 - c0) * 4);
  ChunkedReader reader(data);
  for (uint32_t r = r0; r < r1; ++r) {
    if (row.empty()) break;
    if (!reader.Read(offset + (static_cast<int64_t>(r) * gridColumns_ + c0) * 4, row.data(), row.size())) {
      return false;
    }
    for (uint32_t c = c0; c < c1; ++c) {
      uint32_t cell = LoadU32(row.data() + (c - c0) * 4);
      if (cell == 0) continue;
      // A damaged index must not hide features: fall back to reading the whole section.
      if (!reader.Read(cell, bitmap.data(), bitmap.size())) return false;
      for (size_t i = 0; i < bitmapBytes; ++i) combined[i] |= bitmap[i];
    }
  }
  out.clear();
  // Stopping at `count` ignores the padding bits. The result is ascending and lists a feature once
  // even when it spans several cells.
  for (uint32_t i = 0; i < count; ++i) {
    if (combined[i / 8] >> (i % 8) & 1) out.push_back(i);
  }
  return true;
}

void MapSheet::ReadClass(int featureClass, const SheetQuery& query, const ReadOnlyFile& data,
                         const ReadOnlyFile* elevation, uint32_t fileIndex, MapFeatureSink& sink) const {
  if (featureClass < 0 || featureClass >= mapformat::kClassCount) return;
  bool isElevation = featureClass == mapformat::kElevationClass;
  const ReadOnlyFile* source = isElevation ? elevation : &data;
  uint32_t count = FeatureCount(featureClass, data, elevation);
  if (count == 0) return;

  // A nonzero count proves that `source` is not null and that the whole record table lies inside
  // its file.
  ChunkedReader reader(*source);
  std::vector<unsigned char> table(static_cast<size_t>(count) * mapformat::kFeatureRecordSize);
  if (!reader.Read(sections_[featureClass] + 4ll, table.data(), table.size())) return;
  auto recordAt = [&](uint32_t i) { return DecodeRecord(table.data() + static_cast<size_t>(i) * 28); };

  bool sorted = mapdetail::IsSizeSorted(featureClass);
  std::vector<uint32_t> selection;
  // The index lies in the map file even for the elevation class, whose records are in the
  // elevation file, hence `data` and not `source`.
  bool indexed = query.smallArea && IndexSelection(featureClass, count, query.area, data, selection);
  uint32_t first = 0;
  // Elevation records are not skipped here, because those below the threshold still give a
  // spot-height label in the loop.
  if (!indexed && sorted && !isElevation) {
    // Sections are sorted by size: skip straight to the first feature big enough to show.
    uint32_t lo = 0, hi = count;
    // Finds the first size not below the threshold: for sizes 0.1, 0.4, 0.9, 2 and threshold 0.5,
    // hi drops to 2, lo rises to 2, and reading starts at record 2.
    while (lo < hi) {
      uint32_t mid = lo + (hi - lo) / 2;
      if (recordAt(mid).size < query.detailThreshold) lo = mid + 1; else hi = mid;
    }
    first = lo;
  }

  MapFeature feature;
  feature.featureClass = featureClass;
  // Vertices are stored in radians but region and record bounds in degrees, so the region is
  // converted to match the vertices.
  feature.regionWest = region_.west * kRadPerDeg;
  feature.regionEast = region_.east * kRadPerDeg;
  feature.regionSouth = region_.south * kRadPerDeg;
  feature.regionNorth = region_.north * kRadPerDeg;
  std::vector<unsigned char> bytes;
  std::vector<float> values;
  std::vector<size_t> partEnds;
  uint32_t total = indexed ? static_cast<uint32_t>(selection.size()) : count - first;
  for (uint32_t n = 0; n < total; ++n) {
    // Polled before the skip tests, so that a long run of skipped records can still be cancelled.
    if ((n & 63) == 0 && sink.Cancelled()) return;
    uint32_t i = indexed ? selection[n] : first + n;
    FeatureRecord record = recordAt(i);
    if (!BoundsMeet(query.area, record.west, record.east, record.south, record.north)) continue;
    // Needed again here because an index selection goes by place and not by size.
    if (sorted && record.size < query.detailThreshold) {
      if (isElevation) {
        sink.OnElevationLabel(record.value, (record.south + record.north) / 2.0,
                              (record.west + record.east) / 2.0);
      }
      continue;
    }
    // The outline, then the rings of the additional block; a feature whose data runs past
    // its file is left out whole.
    values.clear();
    partEnds.clear();
    uint64_t next = 0;
    uint64_t size = static_cast<uint64_t>(reader.Size());
    if (!ReadValues(reader, record.dataWord & mapformat::kDataOffsetMask, size, bytes, values, next)) continue;
    partEnds.push_back(values.size());
    if (record.ringsBytes > 0) {
      // An outline of 4 vertices at offset 1000 takes 4 + 32 bytes, so next is 1036; with
      // ringsBytes 28 the block ends at 1064, room for one ring of 3 vertices. A ring that
      // overruns the block ends the loop, and the parts before it are kept.
      uint64_t end = next + record.ringsBytes;
      if (end > size) continue;
      while (next + 4 <= end && ReadValues(reader, next, end, bytes, values, next)) partEnds.push_back(values.size());
    }
    feature.recordIndex = i;
    feature.record = record;
    feature.flag = (record.dataWord & mapformat::kDataFlagBit) != 0;
    feature.hasLabel = !isElevation && record.value != 0;
    // The file index fills the high bits, and the mask keeps base plus offset from spilling into
    // them. Without hasLabel the identifier means nothing.
    feature.labelId = fileIndex << mapformat::kLabelFileShift |
                      ((labelBases_[featureClass] + record.value) & mapformat::kLabelOffsetMask);
    size_t start = 0;
    for (size_t part = 0; part < partEnds.size(); ++part) {
      feature.part = static_cast<int>(part);
      // The span points into `values`, which the next feature overwrites, so a sink that keeps
      // vertices must copy them. With part ends 8 and 14 the parts are values 0 to 7 and 8 to 13.
      feature.values = std::span<const float>(values.data() + start, partEnds[part] - start);
      if (feature.values.size() >= 2) sink.OnFeature(feature);  // a part needs one vertex at least
      start = partEnds[part];
    }
  }
}

// Handles block A before block B; an absent or overlong block is passed over without affecting the
// other.
void MapSheet::ReadPoints(bool blockA, bool blockB, const MapArea& area, const ReadOnlyFile& data,
                          uint32_t fileIndex, MapFeatureSink& sink) const {
  ChunkedReader reader(data);
  for (bool b : {false, true}) {
    if (!(b ? blockB : blockA)) continue;
    uint32_t offset = PointBlockOffset(b);
    uint32_t n = 0;
    if (offset == 0 || !reader.ReadU32(offset, n) ||
        !Fits(offset + 4ull, n * static_cast<uint64_t>(mapformat::kPointRecordSize), data.Size())) {
      continue;
    }
    unsigned char p[mapformat::kPointRecordSize];
    for (uint32_t i = 0; i < n; ++i) {
      if ((i & 255) == 0 && sink.Cancelled()) return;
      if (!reader.Read(offset + 4 + static_cast<int64_t>(i) * mapformat::kPointRecordSize, p, sizeof p)) break;
      uint16_t labelOffset = LoadU16(p);
      float lat = LoadF32(p + 2);
      float lon = LoadF32(p + 6);
      // A point is tested as a box of no size. Label offset 0 means no text, so such a point has
      // nothing to offer.
      if (labelOffset == 0 || !BoundsMeet(area, lon, lon, lat, lat)) continue;
      uint32_t id = fileIndex << mapformat::kLabelFileShift |
                    ((PointLabelBase(b) + labelOffset) & mapformat::kLabelOffsetMask);
      sink.OnPointLabel(id, lat, lon);
    }
  }
}

// `inOut` is raised and not reset, so a caller can carry one running maximum across several
// sheets.
bool MapSheet::RaiseMaxElevation(const MapArea& area, const ReadOnlyFile* elevation, uint16_t& inOut) const {
  AreaSpan lon;
  AreaSpan lat;
  if (!IntersectArea(area, region_, lon, lat)) return false;
  if (elevation) grid_.RaiseMax(*elevation, lon, lat, inOut);
  return true;
}

}  // namespace kestra
