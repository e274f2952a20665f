/*
 * Answers look-ups from the binary files first and then from the text data held here. Each text
 * record is filed twice: by key in records_, which owns it, and by position in textBuckets_, which
 * only points to it, so both must change together under lock_. The binary set is called before
 * lock_ is taken, and area searches then offer text data to the visitor while holding it.
 */
#include "navdb/NavDatabase.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/Numbers.h"
#include "navdb/BinaryDatabaseSet.h"
#include "terrain/BaseMapSet.h"

namespace kestra {
namespace {

// Atomic, so any thread may read the pointer without a lock; it does not own the database.
std::atomic<NavDatabase*> publishedDatabase{nullptr};

// Into [-180, 180) degrees.
double NormaliseLongitude(double deg) { return PositiveModulo(deg + 180.0, 360.0) - 180.0; }

// Tests a bit instead of equality, so a record type made of several bits passes for each kind
// whose bit it holds.
bool KindAccepts(int kind, int type) {
  switch (kind) {
    case 1: return (type & kTypeSite) != 0;
    case 2: return (type & kTypeVor) != 0;
    case 3:
    case 4:
    case 5: return (type & kTypeFix) != 0;
    default: return true;
  }
}

}  // namespace

NavDatabase::NavDatabase()
    : binarySet_(std::make_unique<BinaryDatabaseSet>()), baseMap_(std::make_unique<BaseMapSet>()) {}

NavDatabase::~NavDatabase() {
  NavDatabase* self = this;
  // Clears the pointer only while it still names this object, so destroying one database does not
  // withdraw another published since. The exchange may overwrite its first argument, hence the
  // local copy.
  publishedDatabase.compare_exchange_strong(self, nullptr);
}

NavDatabase* NavDatabase::Published() { return publishedDatabase.load(); }
void NavDatabase::Publish(NavDatabase* database) { publishedDatabase.store(database); }

bool NavDatabase::AddNav(std::unique_ptr<NavRecord> record, bool fromNdbFile) {
  if (!record) return false;
  MutexLock guard(lock_);
  std::string key = record->GetKey();
  // Keeping the first record of a key is the common ground of the duplicate rules of both
  // kinds of text database; the loader reports the refusals.
  if (records_.count(key)) return false;
  if (!fromNdbFile && key.rfind("a.", 0) == 0) userAirportKeys_.push_back(key);
  NavRecord* raw = record.get();
  records_.emplace(key, std::move(record));
  // Moving the unique_ptr into the map leaves the record at its address, so this pointer stays
  // good until RemoveNav. The position must not change while the record is held, because RemoveNav
  // finds the bucket from it.
  textBuckets_.Insert(raw->position.lat, raw->position.lon, raw);
  return true;
}

bool NavDatabase::Contains(std::string_view key) const {
  MutexLock guard(lock_);
  return records_.find(key) != records_.end();
}

bool NavDatabase::RemoveNav(std::string_view key) {
  MutexLock guard(lock_);
  auto it = records_.find(key);
  if (it == records_.end()) return false;
  NavRecord* raw = it->second.get();
  auto& bucket = textBuckets_.At(BucketOfLongitude(raw->position.lon));
  auto [first, last] = bucket.equal_range(raw->position.lat);
  for (auto b = first; b != last; ++b) {
    // Several records may share a latitude, so the pointer decides which entry goes.
    if (b->second == raw) {
      bucket.erase(b);
      break;
    }
  }
  // Must come after the bucket entry is gone, since it deletes the record that entry points to.
  records_.erase(it);
  return true;
}

void NavDatabase::AddNavIndexed(const ObstacleRecord& obstacle) {
  MutexLock guard(lock_);
  indexBuckets_.Insert(obstacle.position.lat, obstacle.position.lon, obstacle);
}

void NavDatabase::AddAirportDetails(std::unique_ptr<AirportDetails> details) {
  if (!details) return;
  MutexLock guard(lock_);
  // The id is copied out before the details that contain it are moved from.
  std::string id = details->airportId;
  airportDetails_.insert_or_assign(std::move(id), std::move(*details));
}

const NavRecord* NavDatabase::FindNav(std::string_view text, const GeoPoint& near) {
  if (const NavRecord* hit = binarySet_->FindNav(text, near)) return hit;
  MutexLock guard(lock_);
  auto it = records_.find(text);
  if (it != records_.end()) return it->second.get();
  // A point in second place marks a full key, which has already been tried. A bare "JFK" is tried
  // as "v.JFK", "n.JFK", "a.JFK" and "f.JFK"; a single character is not expanded.
  if (text.size() >= 2 && text[1] != '.') {
    for (const char* prefix : {"v.", "n.", "a.", "f."}) {
      auto found = records_.find(std::string(prefix) + std::string(text));
      if (found != records_.end()) return found->second.get();
    }
  }
  return nullptr;
}

std::vector<std::unique_ptr<NavRecord>> NavDatabase::FindByIdent(std::string_view prefix, size_t maxCount) {
  std::vector<std::unique_ptr<NavRecord>> out;
  if (prefix.empty() || maxCount == 0) return out;
  binarySet_->FindByIdent(prefix, maxCount, out);
  {
    MutexLock guard(lock_);
    for (const char* kind : {"a.", "v.", "n.", "f."}) {
      const std::string from = kind + std::string(prefix);
      // The count restarts for each kind, so many airports cannot crowd out the fixes. With
      // maxCount 10, up to 40 text records are gathered before SortByIdent gets the list and the
      // limit.
      size_t taken = 0;
      // Keys with the same beginning are neighbours in the sorted map, so the walk ends at the
      // first that differs.
      for (auto it = records_.lower_bound(from);
           it != records_.end() && taken < maxCount && it->first.compare(0, from.size(), from) == 0; ++it, ++taken)
        out.push_back(it->second->Clone());
    }
  }
  SortByIdent(out, maxCount);
  return out;
}

std::unique_ptr<AirportDetails> NavDatabase::FindAirportDetails(std::string_view airportId,
                                                                bool runwaysOnly) {
  if (auto details = binarySet_->FindAirportDetails(airportId, runwaysOnly)) return details;
  MutexLock guard(lock_);
  auto it = airportDetails_.find(airportId);
  if (it == airportDetails_.end()) return nullptr;
  // `runwaysOnly` has no effect on text details, which are copied whole.
  return std::make_unique<AirportDetails>(it->second);
}

int NavDatabase::SearchArea(const AreaBox& box, AreaVisitor& visitor, void* context,
                            bool ownHandles, int kind) {
  int result = binarySet_->SearchArea(box, visitor, context, ownHandles, kind);
  if (result != 0) return result;
  if (!std::isfinite(box.west) || !std::isfinite(box.east) || !std::isfinite(box.south) ||
      !std::isfinite(box.north)) {
    return result;
  }

  double width = box.east - box.west;
  // A box across the 180 degree meridian has east below west: 170 to -170 gives -340, then a width
  // of 20.
  if (width < 0) width += 360.0;
  double height = box.north - box.south;
  if (height < 0) height += 180.0;
  double west = NormaliseLongitude(box.west);

  const LongitudeDegrees degrees = LongitudeDegreesOf(box.west, box.east);

  // Held during every Visit below, so other threads wait for the walk to end. A visitor must not
  // remove the record it is given, as the loop still stands on its entry.
  MutexLock guard(lock_);
  for (long degree = degrees.first; degree < degrees.end; ++degree) {
    const auto& bucket = textBuckets_.At(BucketOfDegree(degree));
    for (const auto& [latRad, record] : bucket) {
      double lat = latRad * kDegPerRad;
      // Buckets are sorted by latitude, so nothing further in this one can match. The north and
      // east edges are outside the box, the south and west edges inside.
      if (lat >= box.north) break;
      if (lat < box.south) continue;
      if (!KindAccepts(kind, record->GetType())) continue;
      // Buckets hold whole degrees, so the exact longitude is tested as a distance east of the
      // west edge. In the box from 170 to -170, longitude -175 lies 15 degrees east, within the
      // width of 20.
      double east = PositiveModulo(NormaliseLongitude(record->position.lon * kDegPerRad) - west,
                                   360.0);
      if (east >= width) continue;
      if (PositiveModulo(lat - box.south, 360.0) >= height) continue;
      if (visitor.Visit(*record, context) != 0) return 1;
    }
  }
  return result;
}

int NavDatabase::EnumerateObstacles(const GeoPoint& northWest, const GeoPoint& southEast,
                                    AreaVisitor& visitor, void* context) {
  if (!northWest.IsValid() || !southEast.IsValid()) return 0;
  binarySet_->EnumerateObstacles(northWest, southEast, visitor, context);

  double westDeg = northWest.lon * kDegPerRad;
  double eastDeg = southEast.lon * kDegPerRad;
  if (!std::isfinite(westDeg) || !std::isfinite(eastDeg)) return 0;
  // Bucket selection needs degrees, while the latitudes below stay in radians, the unit the
  // buckets are sorted by.
  const LongitudeDegrees degrees = LongitudeDegreesOf(westDeg, eastDeg);
  double south = southEast.lat;
  double north = northWest.lat;

  MutexLock guard(lock_);
  int result = 0;
  for (long degree = degrees.first; degree < degrees.end; ++degree) {
    const auto& bucket = indexBuckets_.At(BucketOfDegree(degree));
    // Starts at the first obstacle on or north of the south edge and stops past the north edge;
    // both edges are included.
    for (auto it = bucket.lower_bound(south); it != bucket.end(); ++it) {
      if (it->first > north) break;
      result = visitor.VisitObstacle(it->second, context);
      if (result != 0) return result;
    }
  }
  return result;
}

char NavDatabase::GetIcaoLetter() const { return binarySet_->GetLetter(); }

void NavDatabase::GetDefaultPosition(double& lat, double& lon,
                                     std::string_view databaseName) const {
  lat = lon = 0.0;
  binarySet_->GetDefaultPosition(lat, lon, databaseName);
  // Zero for both coordinates counts as no position, so they are cleared before the binary set is
  // asked.
  if (lat == 0.0 && lon == 0.0) {
    lat = kFallbackDefaultLat;
    lon = kFallbackDefaultLon;
  }
}

std::vector<std::string> NavDatabase::UserAirportKeys() const {
  MutexLock guard(lock_);
  // Returns a copy made under the lock, so the caller can go through it while other threads add
  // airports.
  return userAirportKeys_;
}

void NavDatabase::ClearUserAirportKeys() {
  MutexLock guard(lock_);
  userAirportKeys_.clear();
}

std::vector<std::string> NavDatabase::RecordKeys() const {
  MutexLock guard(lock_);
  std::vector<std::string> keys;
  keys.reserve(records_.size());
  for (const auto& entry : records_) keys.push_back(entry.first);
  return keys;
}

size_t NavDatabase::RecordCount() const {
  MutexLock guard(lock_);
  return records_.size();
}

}  // namespace kestra
