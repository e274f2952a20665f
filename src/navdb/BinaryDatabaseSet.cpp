/*
 * Searches several open database files as if they were one. A query copies the list of file
 * pointers under a lock and then works without it; the code here only appends files, which keeps
 * pointers and indexes usable. Identifier and name searches go through key areas, whose rows give
 * the offset of a main row, while area searches walk one-degree tiles and test each record's
 * position. Rows are decoded into scratch records and cloned when they must last. Airports hidden
 * by ReplaceAirports are left out of these searches.
 */
#include "navdb/BinaryDatabaseSet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DataFolders.h"
#include "core/FileFinder.h"
#include "core/Numbers.h"
#include "core/PathName.h"
#include "core/TextCase.h"
#include "navdb/AirspaceReader.h"
#include "navdb/AirspaceRecord.h"
#include "navdb/BinaryDatabaseFile.h"
#include "navdb/BinaryRecords.h"
#include "navdb/CurrencyStatus.h"
#include "navdb/LongitudeBuckets.h"
#include "navdb/NavTexts.h"
#include "navdb/NgFormat.h"
#include "navdb/ObstacleRecord.h"
#include "navdb/ProgressSink.h"
#include "platform/Event.h"

namespace kestra {

// A row found in a key area: where its main row is and where it lies.
struct BinaryDatabaseSet::Hit {
  // Borrowed from the set, which owns the files; the table pointer likewise points into the file.
  BinaryDatabaseFile* file = nullptr;
  const TableLayout* table = nullptr;
  // Absolute offset in the file. Together with the file pointer it identifies a row, which is how
  // hidden airports are remembered.
  uint64_t mainOffset = 0;
  GeoPoint position;
  double distance = 0.0;  // radians from the reference position
  bool found = false;
};

namespace {

// Refuses an airport within this distance closer than a navaid of the same identifier, so a
// bare identifier prefers the navaid.
constexpr double kPreferNavaidNm = 25.0;
// One full turn in one-degree tiles.
constexpr int kMaxTileSteps = 360;

// The identifier under the letter rule: without the letter when it begins with it and has at
// least four characters, otherwise with the letter put in front.
std::string AlternateIdent(std::string_view ident, char letter) {
  // With the letter K, "KHPN" becomes "HPN" and "HPN" becomes "KHPN". "KHP" is too short to lose
  // its letter and becomes "KKHP".
  if (!ident.empty() && ident[0] == letter && ident.size() >= 4) return std::string(ident.substr(1));
  return std::string(1, letter) + std::string(ident);
}

}  // namespace

// Either hit may be null. Without a valid reference the distances mean nothing and the first
// argument wins. With preferFirst, a navaid at 100 nm beats an airport at 80 nm, as 20 is below
// the limit, but loses to one at 70 nm.
const BinaryDatabaseSet::Hit* BinaryDatabaseSet::PickCloser(const GeoPoint& ref, const Hit* a,
                                                            const Hit* b, bool preferFirst) {
  if (!ref.IsValid()) return a ? a : b;
  if (!a) return b;
  if (!b) return a;
  if (a->distance < b->distance) return a;
  // b is nearer: `a` is kept only when b is less than 25 nm nearer (a navaid wins over an
  // airport of the same identifier close to it, not over one on another continent).
  if (preferFirst && (a->distance - b->distance) * kNmPerRad < kPreferNavaidNm) return a;
  return b;
}

BinaryDatabaseSet::BinaryDatabaseSet() = default;
BinaryDatabaseSet::~BinaryDatabaseSet() = default;

// The lock is held just for the copy, so a long search does not hold up AddFile. A file added
// meanwhile is first seen by the next query.
std::vector<BinaryDatabaseFile*> BinaryDatabaseSet::Snapshot() const {
  ReaderLock guard(filesLock_);
  std::vector<BinaryDatabaseFile*> files;
  files.reserve(files_.size());
  for (const auto& f : files_) files.push_back(f.get());
  return files;
}

size_t BinaryDatabaseSet::FileCount() const {
  ReaderLock guard(filesLock_);
  return files_.size();
}

bool BinaryDatabaseSet::AnyFileExpired() const {
  ReaderLock guard(filesLock_);
  return std::any_of(files_.begin(), files_.end(), [](const auto& file) { return file->Status() == kStatusExpired; });
}

const BinaryDatabaseFile* BinaryDatabaseSet::File(size_t index) const {
  ReaderLock guard(filesLock_);
  return index < files_.size() ? files_[index].get() : nullptr;
}

// The file is opened and checked before the lock is taken, because the checksum may read all of
// it; searches go on in the meantime.
std::string BinaryDatabaseSet::AddFile(const std::string& path, ProgressSink* sink) {
  auto file = std::make_unique<BinaryDatabaseFile>();
  std::string error = file->Open(path, sink, "Checking " + BaseName(path));
  if (!error.empty()) return error;
  MutexLock guard(filesLock_);
  files_.push_back(std::move(file));
  return {};
}

// A file that fails to open is reported and passed over, so one bad file does not keep the others
// out. The report names each path with its details, while the summary has one line per file.
OpenAllResult BinaryDatabaseSet::OpenAll(ProgressSink* sink, const std::string& searchPath) {
  OpenAllResult result;
  std::string path = searchPath.empty() ? DataSearchPath() : searchPath;
  FileFinder finder(path, "*.ng2");
  std::vector<std::string> summaries;
  std::string found;
  while (finder.Next(found, true)) {
    std::string name = BaseName(found);
    auto file = std::make_unique<BinaryDatabaseFile>();
    std::string error = file->Open(found, sink, "Checking " + name);
    // Drops the four characters of ".ng2": "USA_East.ng2" is shown as "usa_east".
    std::string stem = AsciiLower(name.size() > 4 ? name.substr(0, name.size() - 4) : name);
    result.report += found + "\r\n";
    if (!error.empty()) {
      result.report += "\t" + error + "\r\n";
      summaries.push_back(stem + " : " + error);
      continue;
    }
    char line[64];
    std::snprintf(line, sizeof line, "\tVersion: %.1lf\r\n", file->Version());
    result.report += line;
    // The date is one decimal number of the form yyyymmdd, so division and remainder split off
    // year, month and day.
    uint32_t date = file->Date();
    std::snprintf(line, sizeof line, "%04u.%02u.%02u", date / 10000, (date / 100) % 100,
                  date % 100);
    // An expired file is named so in the report: its airways are left out, approach mode is
    // refused and the range rules are off.
    const bool expired = file->Status() == kStatusExpired;
    if (expired) result.report += "\tEXPIRED\r\n";
    summaries.push_back(stem + " : " + line + (expired ? " EXPIRED" : ""));
    ++result.opened;
    // Taken anew for each file, so files already opened can be searched while the next one is
    // being checked.
    MutexLock guard(filesLock_);
    files_.push_back(std::move(file));
  }
  // Failed files have a summary line too, so this is reached only when the finder returned no file
  // at all.
  if (summaries.empty()) {
    result.summary = std::string(kText61231NoDatabases) + "\n\"" + path + "\"\n";
    return result;
  }
  for (size_t i = 0; i < summaries.size(); ++i) {
    if (i) result.summary += "\n";
    result.summary += summaries[i];
  }
  return result;
}

bool BinaryDatabaseSet::IsHiddenRow(const BinaryDatabaseFile* file, uint64_t mainOffset) const {
  // The flag spares searches the lock as long as no airport has been hidden.
  if (!anyHidden_.load()) return false;
  MutexLock guard(hiddenLock_);
  return hiddenRows_.count({file, mainOffset}) != 0;
}

bool BinaryDatabaseSet::IsHiddenAirport(const BinaryDatabaseFile* file,
                                        const NavRecord& airport) const {
  if (!anyHidden_.load()) return false;
  MutexLock guard(hiddenLock_);
  // Entries are grouped by file, so an airport of the same identifier and place in another file is
  // not hidden with it.
  auto [first, last] = hiddenAirports_.equal_range(file);
  for (auto it = first; it != last; ++it) {
    // Tile rows are copies of the main rows, so they are matched by identifier and place.
    if (it->second.ident == airport.GetKey(true) && it->second.lat == airport.position.lat &&
        it->second.lon == airport.position.lon) {
      return true;
    }
  }
  return false;
}

// Each key row found leads through its "FPOS" field to a main row. With a valid reference position
// all files are searched and the nearest row wins; without one, the first usable row in file order
// is taken at once. `best` is both input and output: a hit already in it is replaced only by a
// nearer one.
bool BinaryDatabaseSet::SearchKeyArea(const std::vector<BinaryDatabaseFile*>& files,
                                      const char* area, const char* mainTable,
                                      std::string_view ident, bool letterRule,
                                      const GeoPoint& near, char kindLetter, Hit& best) const {
  // The second character tells airports ("_APT", "_AP2") from "_NAV" and "_WPT"; only airports can
  // be hidden.
  bool airport = mainTable[1] == 'A';
  FieldSet fpos;
  std::vector<uint8_t> mainRow;
  for (BinaryDatabaseFile* file : files) {
    const TableLayout* table = file->FindTable(mainTable);
    if (!table) continue;
    std::string key(ident);
    if (letterRule) {
      // A file without a letter has no alternate identifiers to try.
      if (file->Letter() == 0) continue;
      key = AlternateIdent(ident, file->Letter());
    }
    std::unique_ptr<AreaCursor> cursor = file->OpenArea(area, nullptr, AreaCursor::kExact, key);
    if (!cursor) continue;
    while (const RowView* row = cursor->Next()) {
      // A field missing from one row is missing from the table's layout, so the other rows of this
      // file are not tried.
      if (!file->GetField(*row, "FPOS", fpos)) break;
      // Going through 32 unsigned bits keeps an offset above 2 GiB positive when Int gives it as a
      // negative number.
      uint64_t offset = static_cast<uint32_t>(fpos.Int("FPOS"));
      if (airport && IsHiddenRow(file, offset)) continue;
      if (!file->ReadRowAt(*table, offset, mainRow)) continue;
      const RecordDecoder& decoder = file->DecoderOf(*table);
      // A kind letter of zero accepts any row; otherwise rows of another kind sharing the
      // identifier are passed over.
      if (kindLetter && decoder.KindLetter(mainRow.data()) != kindLetter) continue;
      GeoPoint position = decoder.Position(mainRow.data());
      double distance = near.IsValid() ? GreatCircleDistance(near.lat, near.lon, position.lat,
                                                             position.lon)
                                       : 0.0;
      // The strict comparison lets the earlier file or row win when two lie equally far away.
      if (!best.found || (near.IsValid() && distance < best.distance)) {
        best = Hit{file, table, offset, position, distance, true};
        if (!near.IsValid()) return true;
      }
    }
  }
  return best.found;
}

bool BinaryDatabaseSet::SearchAirport(const std::vector<BinaryDatabaseFile*>& files,
                                      std::string_view ident, const GeoPoint& near,
                                      Hit& best) const {
  // The order is a ranking: a later search runs only if those before it found nothing. An exact
  // match in "AptKey" therefore beats a nearer airport that only the letter rule or "Ap2Key" would
  // find.
  return SearchKeyArea(files, "AptKey", "_APT", ident, false, near, 0, best) ||
         SearchKeyArea(files, "AptKey", "_APT", ident, true, near, 0, best) ||
         SearchKeyArea(files, "Ap2Key", "_AP2", ident, false, near, 0, best) ||
         SearchKeyArea(files, "Ap2Key", "_AP2", ident, true, near, 0, best);
}

// Reads the main row once more, as a hit holds only its place. The record is cloned because the
// scratch records end with this call.
std::unique_ptr<NavRecord> BinaryDatabaseSet::RecordOf(const Hit& hit) const {
  std::vector<uint8_t> row;
  if (!hit.file->ReadRowAt(*hit.table, hit.mainOffset, row)) return nullptr;
  ScratchRecords scratch;
  NavRecord* record = hit.file->DecoderOf(*hit.table).Fill(*hit.file, row.data(), scratch, nullptr);
  if (!record) return nullptr;
  record->statusByte = hit.file->Status();
  // Comparing addresses shows whether the decoder filled the airport scratch record; only that one
  // takes the source letter.
  if (record == &scratch.airport) scratch.airport.sourceLetter = uint8_t(hit.file->Letter());
  return record->Clone();
}

// Each thread has one slot, so the pointer returned lasts until the same thread stores its next
// result. Searches on other threads do not disturb it.
const NavRecord* BinaryDatabaseSet::KeepResult(std::unique_ptr<NavRecord> record) {
  MutexLock guard(resultLock_);
  std::unique_ptr<NavRecord>& slot = results_[std::this_thread::get_id()];
  slot = std::move(record);
  return slot.get();
}

// Text such as "a.KHPN" searches one kind only: "a." airports, "v." and "n." navaids of that kind
// letter, "f." fixes. Any other letter before the dot finds nothing, and text without such a
// prefix is looked up in all three kinds. A search that finds nothing leaves the thread's previous
// result in place.
const NavRecord* BinaryDatabaseSet::FindNav(std::string_view text, const GeoPoint& near) {
  std::vector<BinaryDatabaseFile*> files = Snapshot();
  if (files.empty() || text.empty()) return nullptr;
  Hit hit;
  const Hit* winner = nullptr;
  if (text.size() >= 2 && text[1] == '.') {
    std::string_view ident = text.substr(2);
    switch (text[0]) {
      case 'a':
        if (SearchAirport(files, ident, near, hit)) winner = &hit;
        break;
      case 'v':
      case 'n':
        if (SearchKeyArea(files, "NavKey", "_NAV", ident, false, near, text[0], hit)) {
          winner = &hit;
        }
        break;
      case 'f':
        if (SearchKeyArea(files, "WptKey", "_WPT", ident, false, near, 0, hit)) winner = &hit;
        break;
      default: break;
    }
  } else {
    Hit navaid, airport, fix;
    const Hit* n = SearchKeyArea(files, "NavKey", "_NAV", text, false, near, 0, navaid) ? &navaid : nullptr;
    const Hit* a = SearchAirport(files, text, near, airport) ? &airport : nullptr;
    const Hit* f = SearchKeyArea(files, "WptKey", "_WPT", text, false, near, 0, fix) ? &fix : nullptr;
    // Navaid and airport are compared first, as the 25 nm preference applies between these two
    // alone. The winner then meets the fix on distance. Without a reference position the order is
    // navaid, airport, fix.
    const Hit* best = PickCloser(near, n, a, true);
    best = PickCloser(near, best, f, false);
    if (best) {
      // Copied out because the three candidates end with this block, while `winner` is used after
      // it.
      hit = *best;
      winner = &hit;
    }
  }
  if (!winner) return nullptr;
  std::unique_ptr<NavRecord> record = RecordOf(*winner);
  if (!record) return nullptr;
  return KeepResult(std::move(record));
}

// The first file with any row for the airport supplies the whole answer; rows of different files
// are not mixed. The details object is created at the first row, so null means that no file had
// one. With runwaysOnly, an airport that has only frequencies is not found.
std::unique_ptr<AirportDetails> BinaryDatabaseSet::FindAirportDetails(std::string_view airportId,
                                                                      bool runwaysOnly) {
  if (airportId.empty()) return nullptr;
  // One field set per table, re-used row after row: rows of a table have the same fields.
  std::map<const TableLayout*, FieldSet> fieldSets;
  for (BinaryDatabaseFile* file : Snapshot()) {
    std::unique_ptr<AirportDetails> details;
    // Both runway areas are read and their rows joined in one list, as either may hold rows for
    // the airport.
    for (const char* area : {"Runway", "Rwy2"}) {
      auto cursor = file->OpenArea(area, nullptr, AreaCursor::kOrdered, airportId);
      if (!cursor) continue;
      while (const RowView* row = cursor->Next()) {
        FieldSet& fields = fieldSets[row->table];
        file->DecodeRow(*row, fields);
        if (!details) details = std::make_unique<AirportDetails>();
        details->runways.push_back(MakeRunway(fields));
      }
    }
    if (!runwaysOnly) {
      if (auto cursor = file->OpenArea("Comm", nullptr, AreaCursor::kOrdered, airportId)) {
        while (const RowView* row = cursor->Next()) {
          FieldSet& fields = fieldSets[row->table];
          file->DecodeRow(*row, fields);
          if (!details) details = std::make_unique<AirportDetails>();
          details->frequencies.push_back(MakeFrequency(fields));
        }
      }
    }
    if (details) {
      details->airportId = std::string(airportId);
      return details;
    }
  }
  return nullptr;
}

// Tiles cover whole degrees and usually reach beyond the box, so each position is tested before
// the costlier Fill. `stopped` is set only when the visitor ends the search, which tells the
// caller to leave its loops.
void BinaryDatabaseSet::WalkTile(BinaryDatabaseFile& file, const PagedReader* reader,
                                 const std::string& area, bool airports, const AreaBox& box,
                                 AreaVisitor& visitor, void* context, bool& stopped) const {
  auto cursor = file.OpenArea(area, nullptr, AreaCursor::kWalk, {}, reader);
  if (!cursor) return;
  double westRad = box.west * kRadPerDeg;
  double southRad = box.south * kRadPerDeg;
  double width = (box.east - box.west) * kRadPerDeg;
  // A box across the 180th meridian has east below west: from 170 to -170 the difference is -340
  // degrees, and a full turn more makes it 20.
  if (width < 0) width += 2 * kPi;
  double height = (box.north - box.south) * kRadPerDeg;
  if (height < 0) height += kPi;
  ScratchRecords scratch;
  while (const RowView* row = cursor->Next()) {
    const RecordDecoder& decoder = file.DecoderOf(*row->table);
    GeoPoint position = decoder.Position(row->bytes);
    // Measured eastward from the west edge, so the same test serves a box across the 180th
    // meridian: with west at 170, a record at -175 comes out at 15 degrees, inside a width of 20.
    double east = PositiveModulo(position.lon - westRad, 2 * kPi);
    double north = position.lat - southRad;
    if (north < 0) north += kPi;
    // The west and south edges belong to the box, the east and north edges do not, so two
    // adjoining boxes do not both report a record on their common edge. The negated form also
    // drops a NaN position.
    if (!(east < width) || !(north < height)) continue;
    NavRecord* record = decoder.Fill(file, row->bytes, scratch, reader);
    if (!record) continue;
    if (airports && IsHiddenAirport(&file, *record)) continue;
    record->statusByte = file.Status();
    if (visitor.Visit(*record, context) != 0) {
      stopped = true;
      return;
    }
  }
}

// Returns 1 when the visitor ended the search, otherwise 0. The kinds are 0 for everything, 1 for
// airports, 2 for navaids and 3 to 5 for fixes; any other kind visits nothing.
int BinaryDatabaseSet::SearchArea(const AreaBox& box, AreaVisitor& visitor, void* context,
                                  bool ownHandles, int kind) {
  // Refused before the edges are turned into whole degrees: converting a NaN or a huge double to
  // an integer is undefined, and a vast range would make a very long loop.
  if (!std::isfinite(box.west) || !std::isfinite(box.east) || !std::isfinite(box.south) ||
      !std::isfinite(box.north) || std::fabs(box.west) > 1e6 || std::fabs(box.east) > 1e6 ||
      std::fabs(box.south) > 1e6 || std::fabs(box.north) > 1e6) {
    return 0;
  }
  const LongitudeDegrees degrees = LongitudeDegreesOf(box.west, box.east);
  long lonFirst = degrees.first;
  long lonLast = degrees.end - 1;
  long latFirst = static_cast<long>(std::floor(box.south));
  // A north edge on a whole degree does not open the next row of tiles: 40.2 to 42.0 walks 40 and
  // 41, while 40.2 to 42.5 also walks 42.
  long latLast = static_cast<long>(std::ceil(box.north)) - 1;
  if (latLast < latFirst) latLast += 180;
  // Limits the walk to one turn of longitude, and the next line to 180 degrees of latitude, so
  // that a wide box does not visit its tiles twice.
  lonLast = std::min(lonLast, lonFirst + kMaxTileSteps - 1);
  latLast = std::min(latLast, latFirst + 180 - 1);

  bool navaids = kind == 0 || kind == 2;
  bool airports = kind == 0 || kind == 1;
  bool fixes = kind == 0 || (kind >= 3 && kind <= 5);
  bool stopped = false;
  for (BinaryDatabaseFile* file : Snapshot()) {
    // Lives as long as the tile loops of this file, since the cursors read through it. With
    // ownHandles the search does not touch the file's shared reader, and a file that cannot be
    // opened again is passed over.
    FileHandle own;
    const PagedReader* reader = nullptr;
    if (ownHandles) {
      if (!own.Open(file->Path())) continue;
      reader = &own.Reader();
    }
    for (long lon = lonFirst; lon <= lonLast && !stopped; ++lon) {
      int lonIndex = ng2::TileLonIndex(lon);
      for (long lat = latFirst; lat <= latLast && !stopped; ++lat) {
        int latIndex = ng2::TileLatIndex(lat);
        if (navaids) {
          WalkTile(*file, reader, ng2::TileName('N', lonIndex, latIndex), false, box, visitor, context,
                   stopped);
        }
        // Airports come from two sets of tiles, 'A' and 'P', and both are checked against the
        // hidden airports.
        if (airports && !stopped) {
          WalkTile(*file, reader, ng2::TileName('A', lonIndex, latIndex), true, box, visitor, context,
                   stopped);
          if (!stopped) {
            WalkTile(*file, reader, ng2::TileName('P', lonIndex, latIndex), true, box, visitor,
                     context, stopped);
          }
        }
        if (fixes && !stopped) {
          WalkTile(*file, reader, ng2::TileName('W', lonIndex, latIndex), false, box, visitor, context,
                   stopped);
        }
      }
    }
    if (stopped) return 1;
  }
  return 0;
}

// Corners are in radians. Each longitude bucket is searched by latitude, then each candidate is
// tested against the box, here with all four edges included.
void BinaryDatabaseSet::EnumerateObstacles(const GeoPoint& northWest, const GeoPoint& southEast,
                                           AreaVisitor& visitor, void* context) {
  if (!northWest.IsValid() || !southEast.IsValid()) return;
  double west = northWest.lon, east = southEast.lon;
  double south = southEast.lat, north = northWest.lat;
  if (!std::isfinite(west) || !std::isfinite(east) || !std::isfinite(south) ||
      !std::isfinite(north) || std::fabs(west) > 10 || std::fabs(east) > 10) {
    return;
  }
  // A box across the 180th meridian gets its east edge one turn further on: west 3.0 and east -3.0
  // become 3.0 to about 3.283.
  if (east < west) east += 2 * kPi;
  // The bucket of ceil(east) is read too.
  const LongitudeDegrees degrees = LongitudeDegreesOf(west * kDegPerRad, east * kDegPerRad);
  for (BinaryDatabaseFile* file : Snapshot()) {
    if (!file->HasObstacles()) continue;
    for (long degree = degrees.first; degree <= degrees.end; ++degree) {
      int bucket = BucketOfDegree(degree);
      if (bucket < file->ObstacleFirst() || bucket > file->ObstacleLast()) continue;
      std::vector<uint8_t> records = file->ReadObstacleBucket(bucket);
      size_t count = records.size() / ng2::kObstacleRecordSize;
      auto latAt = [&records](size_t i) {
        // Copied out byte by byte, as the raw record bytes need not be aligned for a float.
        float lat;
        std::memcpy(&lat, records.data() + i * ng2::kObstacleRecordSize, 4);
        return lat;
      };
      size_t lo = 0, hi = count;
      // Finds the first record not south of the box. This, and the break at the north edge below,
      // rely on the records of a bucket being sorted by latitude.
      while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (latAt(mid) < south) lo = mid + 1;
        else hi = mid;
      }
      for (size_t i = lo; i < count; ++i) {
        const uint8_t* r = records.data() + i * ng2::kObstacleRecordSize;
        float lat, lon;
        std::memcpy(&lat, r, 4);
        std::memcpy(&lon, r + 4, 4);
        if (lat > north) break;
        double lonRad = lon;
        // Lifts a longitude into the range of the shifted east edge: -3.1 becomes about 3.183 and
        // lies between 3.0 and 3.283.
        if (lonRad < west) lonRad += 2 * kPi;
        if (!(lat >= south) || !(lonRad >= west && lonRad <= east)) continue;
        // Bits 0 to 3 are flags, the next 13 bits the height (up to 8191) and the top 15 bits the
        // ground elevation (up to 32767). The value 157294401 unpacks to flags 1, height 500 and
        // elevation 1200.
        uint32_t packed = ng2::ReadU32(r + 8);
        ObstacleRecord obstacle;
        obstacle.flags = packed & 0xF;
        obstacle.heightFt = static_cast<int>((packed >> 4) & 0x1FFF);
        obstacle.groundElevationFt = static_cast<int>(packed >> 17);
        obstacle.position = GeoPoint(lat, lon);
        // The visitor's result is not looked at, so it cannot end this query.
        visitor.VisitObstacle(obstacle, context);
      }
    }
  }
}

int BinaryDatabaseSet::SearchAirspace(const AreaBox& box, AreaVisitor& visitor, void* context) {
  std::vector<BinaryDatabaseFile*> files = Snapshot();
  for (size_t i = 0; i < files.size(); ++i) {
    // The file's place in the list goes along with the search, since LoadOutline finds the file
    // again by such an index.
    if (AirspaceReader::SearchTiles(*files[i], static_cast<int32_t>(i), box, visitor, context)) {
      return 1;
    }
  }
  return 0;
}

int BinaryDatabaseSet::LoadOutline(const AirspaceRecord& airspace, AreaVisitor& visitor,
                                   void* context) {
  // A negative index belongs to no file here, and one past the end makes File return null; both
  // give no outline.
  if (airspace.fileIndex < 0) return 0;
  const BinaryDatabaseFile* file = File(static_cast<size_t>(airspace.fileIndex));
  return file ? AirspaceReader::LoadOutline(*file, airspace, visitor, context) : 0;
}

void BinaryDatabaseSet::FindAirwayRoutes(std::string_view name, std::vector<std::string>& out) {
  out.clear();
  if (name.empty()) return;
  FieldSet route;
  for (BinaryDatabaseFile* file : Snapshot()) {
    // Any status other than current leaves the file out, not just an expired one.
    if (file->Status() != 0) continue;
    auto cursor = file->OpenArea("Airway", nullptr, AreaCursor::kOrdered2, name);
    if (!cursor) continue;
    while (const RowView* row = cursor->Next()) {
      if (!file->GetField(*row, "ROUTE", route)) break;
      const FieldValue* value = route.Get("ROUTE");
      // The route may be stored as a reference, which holds a pool offset and no text, so it is
      // resolved here. Other types give their text directly.
      if (value->GetType() == ng2::kFieldStringRef) {
        out.push_back(file->ReadString(static_cast<const StringRefValue*>(value)->offset));
      } else {
        out.push_back(value->Text());
      }
    }
  }
}

// Appends matches in file order, and within a file in key order. The limit counts what `out`
// already holds, which lets callers fill one list from several areas. The same identifier in two
// files gives two records.
void BinaryDatabaseSet::CollectPrefix(const std::vector<BinaryDatabaseFile*>& files, const KeyArea& area,
                                      std::string_view prefix, size_t maxCount,
                                      std::vector<std::unique_ptr<NavRecord>>& out) {
  const bool airports = area.table[1] == 'A';
  FieldSet fpos;
  std::vector<uint8_t> mainRow;
  ScratchRecords scratch;
  for (BinaryDatabaseFile* file : files) {
    if (out.size() >= maxCount) return;
    const TableLayout* table = file->FindTable(area.table);
    if (!table) continue;
    auto cursor = file->OpenArea(area.area, nullptr, AreaCursor::kPrefix, prefix);
    if (!cursor) continue;
    while (const RowView* row = cursor->Next()) {
      if (!file->GetField(*row, "FPOS", fpos)) break;
      uint64_t offset = static_cast<uint32_t>(fpos.Int("FPOS"));
      if (airports && IsHiddenRow(file, offset)) continue;
      if (!file->ReadRowAt(*table, offset, mainRow)) continue;
      NavRecord* record = file->DecoderOf(*table).Fill(*file, mainRow.data(), scratch, nullptr);
      if (!record) continue;
      record->statusByte = file->Status();
      // The scratch record is filled again for the next row, so a copy is kept.
      out.push_back(record->Clone());
      if (out.size() >= maxCount) return;
    }
  }
}

// The areas share one limit and navaids come first: with a limit of 10 and 10 matching navaids, no
// airport is returned.
void BinaryDatabaseSet::FindByName(std::string_view prefix, size_t maxCount,
                                   std::vector<std::unique_ptr<NavRecord>>& out,
                                   const Event* stopEvent) {
  if (prefix.empty() || out.size() >= maxCount) return;
  static const KeyArea kAreas[] = {{"NvNKey", "_NAV"}, {"ApNKey", "_APT"}, {"A2NKey", "_AP2"}};
  std::vector<BinaryDatabaseFile*> files = Snapshot();
  for (const KeyArea& area : kAreas) {
    // Tested between areas only, so a stop takes effect after the current area is finished.
    if (stopEvent && stopEvent->IsSet()) return;
    CollectPrefix(files, area, prefix, maxCount, out);
    if (out.size() >= maxCount) return;
  }
}

// Unlike in FindByName, the limit applies to this call's own finds, whatever `out` already holds.
// With a limit of 10, up to 60 candidates may be gathered, from four plain and two lettered
// searches, before the list is sorted and cut.
void BinaryDatabaseSet::FindByIdent(std::string_view prefix, size_t maxCount,
                                    std::vector<std::unique_ptr<NavRecord>>& out) {
  if (prefix.empty() || maxCount == 0) return;
  static const KeyArea kAirports[] = {{"AptKey", "_APT"}, {"Ap2Key", "_AP2"}};
  static const KeyArea kOthers[] = {{"NavKey", "_NAV"}, {"WptKey", "_WPT"}};
  std::vector<BinaryDatabaseFile*> files = Snapshot();
  std::vector<std::unique_ptr<NavRecord>> found;
  // Each area up to the count, so that many airports do not crowd out the navaids; the
  // first in identifier order are kept.
  auto collect = [&](const KeyArea& area, std::string_view text) {
    std::vector<std::unique_ptr<NavRecord>> part;
    CollectPrefix(files, area, text, maxCount, part);
    for (auto& record : part) found.push_back(std::move(record));
  };
  for (const KeyArea& area : kAirports) collect(area, prefix);
  // "HP" stands for "KHP..." as "HPN" stands for "KHPN" where the data uses the letter.
  const char letter = GetLetter();
  // A prefix that already begins with the letter needs no second search: "KH" reaches "KHPN" as it
  // stands. A letter of zero means that the data does not use one.
  if (letter && prefix[0] != letter) {
    const std::string lettered = std::string(1, letter) + std::string(prefix);
    for (const KeyArea& area : kAirports) collect(area, lettered);
  }
  for (const KeyArea& area : kOthers) collect(area, prefix);
  SortByIdent(found, maxCount);
  for (auto& record : found) out.push_back(std::move(record));
}

// Hides at most one airport per "a." key and adds its own key to `names`; other keys are ignored.
// The search passes over rows hidden earlier, so repeating a key goes on to the next match, if
// there is one.
void BinaryDatabaseSet::ReplaceAirports(const std::vector<std::string>& keys, char letter,
                                        std::vector<std::string>& names) {
  std::vector<BinaryDatabaseFile*> files = Snapshot();
  for (const std::string& key : keys) {
    if (key.rfind("a.", 0) != 0 || key.size() <= 2) continue;
    std::string ident = key.substr(2);
    Hit hit;
    bool found = SearchKeyArea(files, "AptKey", "_APT", ident, false, GeoPoint(), 0, hit) ||
                 SearchKeyArea(files, "Ap2Key", "_AP2", ident, false, GeoPoint(), 0, hit);
    if (!found && letter != 0) {
      std::string alternate;
      // With the letter K, "HPN" is tried as "KHPN" and "KHPN" as "HPN". Unlike in AlternateIdent,
      // a short "KHP" gets no alternate.
      if (ident[0] != letter) alternate = std::string(1, letter) + ident;
      else if (ident.size() >= 4) alternate = ident.substr(1);
      if (!alternate.empty()) {
        found = SearchKeyArea(files, "AptKey", "_APT", alternate, false, GeoPoint(), 0, hit) ||
                SearchKeyArea(files, "Ap2Key", "_AP2", alternate, false, GeoPoint(), 0, hit);
      }
    }
    if (!found) continue;
    std::unique_ptr<NavRecord> record = RecordOf(hit);
    if (!record) continue;
    MutexLock guard(hiddenLock_);
    // Another thread may have hidden the same row between the search and this lock; it is then
    // neither recorded nor named twice.
    if (!hiddenRows_.insert({hit.file, hit.mainOffset}).second) continue;
    // Tile rows are met without their main offset, so identifier and position are kept as a second
    // way to recognise the airport.
    hiddenAirports_.emplace(hit.file,
                            HiddenAirport{record->GetKey(true), record->position.lat,
                                          record->position.lon});
    // Raised after both entries are in place and still under the lock, so a thread that sees the
    // flag finds them once it gets the lock.
    anyHidden_.store(true);
    // The key of the record found, which may differ from the one asked for when the alternate
    // identifier matched.
    names.push_back(record->GetKey(true));
  }
}

// The first file speaks for the whole set, and 'K' stands in while no file is open.
char BinaryDatabaseSet::GetLetter() const {
  ReaderLock guard(filesLock_);
  return files_.empty() ? 'K' : files_.front()->Letter();
}

// A named database is the only one considered, and an unknown name leaves 0, 0. Without a name the
// order is usa_east if its position is not 0, 0, then the first file with both coordinates
// non-zero, then the last file.
void BinaryDatabaseSet::GetDefaultPosition(double& lat, double& lon,
                                           std::string_view databaseName) const {
  lat = lon = 0.0;
  std::vector<BinaryDatabaseFile*> files = Snapshot();
  if (!databaseName.empty()) {
    // The name is given without its extension and compared without regard to case.
    std::string wanted = AsciiLower(std::string(databaseName) + ".ng2");
    for (const BinaryDatabaseFile* file : files) {
      if (AsciiLower(BaseName(file->Path())) == wanted) {
        lat = file->DefaultLat();
        lon = file->DefaultLon();
        return;
      }
    }
    return;
  }
  for (const BinaryDatabaseFile* file : files) {
    if (EndsWithIgnoringCase(file->Path(), "/usa_east.ng2") &&
        !(file->DefaultLat() == 0.0 && file->DefaultLon() == 0.0)) {
      lat = file->DefaultLat();
      lon = file->DefaultLon();
      return;
    }
  }
  for (const BinaryDatabaseFile* file : files) {
    if (file->DefaultLat() != 0.0 && file->DefaultLon() != 0.0) {
      lat = file->DefaultLat();
      lon = file->DefaultLon();
      return;
    }
  }
  // Reached when each open file has a zero in at least one coordinate; with no files the position
  // stays 0, 0.
  if (!files.empty()) {
    lat = files.back()->DefaultLat();
    lon = files.back()->DefaultLon();
  }
}

}  // namespace kestra
