/*
 * Opens a tiled map file by validating its header, companion, tile table and checksum in turn,
 * then answers queries by turning an area into tile-table entries and passing the work to each
 * entry's sheet. Tiles are parsed on demand and cached by file offset, so entries with the same
 * offset share one sheet. Open must succeed before a query, because the region and table it fills
 * drive the tile lookup.
 */
#include "terrain/HiMapFile.h"

#include <algorithm>
#include <cmath>

#include "terrain/LittleEndian.h"
#include "terrain/MapFile.h"
#include "terrain/TailChecksum.h"

namespace kestra {

namespace {

constexpr const char* kCorrupt = "Corrupt or Invalid file";
constexpr const char* kWrongVersion = "Wrong version - pls update";

// Turns a span in degrees into a half-open index range inside 0 ... count. At 4 columns per
// degree, 1.3 to 1.6 gives floor(5.2) = 5 and ceil(6.4) = 7, so columns 5 and 6. A NaN upper end
// makes the range empty.
void Range(double from, double to, double perDegree, int count, int& first, int& last) {
  double lo = std::floor(perDegree * std::max(0.0, from));
  double hi = std::ceil(perDegree * to);
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0;
  first = static_cast<int>(std::clamp(lo, 0.0, static_cast<double>(count)));
  last = static_cast<int>(std::clamp(hi, static_cast<double>(first), static_cast<double>(count)));
}

}  // namespace

bool HiMapFile::Open(LoadReportSink& report, std::string& error) {
  if (!OpenHandles(error)) return false;
  unsigned char h[mapformat::kHeaderSize];
  if (!data_.ReadExact(0, h, sizeof h) || LoadU32(h) != mapformat::kHiMapMagic) {
    error = Titled(kCorrupt);
    return false;
  }
  // The edges are widened to 64 bits so that extreme values in a damaged header cannot overflow
  // the differences below.
  int64_t west = LoadI32(h + mapformat::kOffWest);
  int64_t east = LoadI32(h + mapformat::kOffEast);
  int64_t south = LoadI32(h + mapformat::kOffSouth);
  int64_t north = LoadI32(h + mapformat::kOffNorth);
  // A negative difference means the region crosses the 180 degree meridian: west 170 and east -170
  // give -340, then 20.
  int64_t width = east - west < 0 ? east - west + 360 : east - west;
  int64_t height = north - south < 0 ? north - south + 180 : north - south;
  // A region larger than the globe can only come from a damaged header.
  if ((west | east | south | north) == 0 || width < 0 || width > 360 || height < 0 || height > 180) {
    error = Titled(kCorrupt);
    return false;
  }
  region_ = {static_cast<double>(west), static_cast<double>(east), static_cast<double>(south),
             static_cast<double>(north)};
  version_ = LoadU32(h + mapformat::kOffHiVersion);
  if (mapformat::MajorOf(version_) != mapformat::kMajorVersion) {
    error = Titled(kWrongVersion);
    return false;
  }
  // Appended before the companion is opened, so a report line about a missing companion follows
  // the version line of its map.
  report.Append(MapVersionLine(version_));
  std::string text;
  if (!elevation_.OpenForHiMap(path_, report, text)) {
    error = Titled(text);
    return false;
  }
  for (int c = 0; c < mapformat::kClassCount; ++c) labelBases_[c] = LoadU32(h + mapformat::kOffLabelBases + c * 8);

  tileColumns_ = static_cast<int>(width) * mapformat::kTileColumnsPerDegree;
  tileRows_ = static_cast<int>(height);
  // The limits on width and height keep this to at most 360 x 4 x 180 = 259200 entries, so a
  // damaged header cannot cause a huge allocation.
  size_t entries = static_cast<size_t>(tileColumns_) * tileRows_;
  std::vector<unsigned char> table(entries * 4);
  if (!data_.ReadExact(mapformat::kTileTable, table.data(), table.size())) {
    error = Titled(kCorrupt);
    return false;
  }
  tiles_.resize(entries);
  for (size_t i = 0; i < entries; ++i) tiles_[i] = LoadU32(table.data() + i * 4);

  std::optional<uint32_t> checksum = FileTailChecksum(data_);
  if (!checksum || *checksum != LoadU32(h + mapformat::kOffHiChecksum)) {
    error = Titled(kCorrupt);
    return false;
  }
  return true;
}

std::vector<size_t> HiMapFile::TilesFor(const MapArea& area) const {
  AreaSpan lon = RelativeLongitudes(area, region_);
  AreaSpan lat = RelativeLatitudes(area, region_);
  int c0, c1, r0, r1;
  // The start is negative for an area that begins before the region: from -0.5 to 0.6 degrees
  // becomes columns 0, 1 and 2, as Range raises the start to 0.
  Range(lon.from, std::min(region_.Width(), lon.to), mapformat::kTileColumnsPerDegree, tileColumns_, c0, c1);
  Range(lat.from, std::min(region_.Height(), lat.to), 1.0, tileRows_, r0, r1);
  std::vector<size_t> out;
  for (int r = r0; r < r1; ++r) {
    for (int c = c0; c < c1; ++c) out.push_back(static_cast<size_t>(r) * tileColumns_ + c);
  }
  return out;
}

const MapSheet* HiMapFile::Tile(size_t entry) {
  if (entry >= tiles_.size() || tiles_[entry] == 0) return nullptr;
  uint32_t offset = tiles_[entry];
  // Held through the parse, so two threads that want the same tile cannot both read it. The
  // returned pointer stays valid after unlocking because opened_ owns the sheets and its entries
  // are never erased or replaced.
  MutexLock lock(tileMutex_);
  auto found = opened_.find(offset);
  if (found != opened_.end()) return found->second.get();
  auto sheet = std::make_unique<MapSheet>();
  std::string ignored;
  if (sheet->Parse(data_, offset, ignored)) {
    ElevationGrid grid;
    if (elevation_.ReadGridHeader(sheet->ElevationHeaderOffset(), grid)) sheet->SetGrid(grid);
  } else {
    sheet.reset();  // remembered as unusable, so it is not read again
  }
  return opened_.emplace(offset, std::move(sheet)).first->second.get();
}

bool HiMapFile::RaiseMaxElevation(const MapArea& area, uint16_t& inOut) {
  AreaSpan lon;
  AreaSpan lat;
  // The result tells whether the area meets the region, so it is true even when no tile raised the
  // value.
  if (!IntersectArea(area, region_, lon, lat)) return false;
  const ReadOnlyFile* elevation = HasElevation() ? &elevation_.File() : nullptr;
  for (size_t entry : TilesFor(area)) {
    if (const MapSheet* tile = Tile(entry)) tile->RaiseMaxElevation(area, elevation, inOut);
  }
  return true;
}

void HiMapFile::ReadClass(int featureClass, const SheetQuery& query, MapFeatureSink& sink) {
  const ReadOnlyFile* elevation = HasElevation() ? &elevation_.File() : nullptr;
  for (size_t entry : TilesFor(query.area)) {
    // Polled before the tile lookup, so a cancelled read does not open the remaining tiles.
    if (sink.Cancelled()) return;
    if (const MapSheet* tile = Tile(entry)) tile->ReadClass(featureClass, query, data_, elevation, index_, sink);
  }
}

void HiMapFile::ReadPoints(int labelFlags, const MapArea& area, MapFeatureSink& sink) {
  // Bits 4 and 8 are the choice for tiled files and bits 1 and 2 the one MapFile::ReadPoints
  // tests, so a single PointLabelFlags value suits both.
  bool both = (labelFlags & 4) != 0;
  bool onlyB = (labelFlags & 8) != 0;
  if (!both && !onlyB) return;
  for (size_t entry : TilesFor(area)) {
    if (const MapSheet* tile = Tile(entry)) tile->ReadPoints(both, true, area, data_, index_, sink);
  }
}

}  // namespace kestra
