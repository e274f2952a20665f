#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geodesy.h"
#include "navdb/AirportDetails.h"
#include "navdb/AreaBox.h"
#include "navdb/AreaVisitor.h"
#include "navdb/LongitudeBuckets.h"
#include "navdb/NavRecord.h"
#include "navdb/ObstacleRecord.h"
#include "platform/Mutex.h"

namespace kestra {

class BaseMapSet;
class BinaryDatabaseSet;

// Start position when no database offers one (degrees).
inline constexpr double kFallbackDefaultLat = 40.875278;
inline constexpr double kFallbackDefaultLon = -74.281386;

// All navigation data of the program: the records of the user's text databases (owned, by key
// and by longitude), their airport details, the text obstacles and the binary database files,
// which are asked first in every look-up. One instance per program (see Published()).
// The loading thread adds while other threads look up; all operations may be called from any
// thread, and visitors may call back into the database.
class NavDatabase {
 public:
  NavDatabase();
  ~NavDatabase();
  NavDatabase(const NavDatabase&) = delete;
  NavDatabase& operator=(const NavDatabase&) = delete;

  // The database of the running program, or null before one is published.
  static NavDatabase* Published();
  static void Publish(NavDatabase* database);

  // Takes ownership of a record of a user text database. A record whose key is already held
  // is refused and deleted (false); a kept one is stored by key and by longitude. Airports
  // from .UDB.TXT files (not `fromNdbFile`) also join UserAirportKeys().
  bool AddNav(std::unique_ptr<NavRecord> record, bool fromNdbFile);
  // True when a text record holds the key (the loader's duplicate rules ask before adding).
  bool Contains(std::string_view key) const;
  // Removes and deletes the record of a key; false when there is none.
  bool RemoveNav(std::string_view key);
  // Stores a text-file obstacle by longitude and latitude.
  void AddNavIndexed(const ObstacleRecord& obstacle);
  // Stores airport details under their airportId, replacing an entry already there.
  void AddAirportDetails(std::unique_ptr<AirportDetails> details);

  // The binary files first, then the key as given, then for a bare identifier "v.", "n.",
  // "a.", "f." + text in this order. Binary results stay valid until the calling thread's next
  // look-up, text records while the database holds them; keep a Clone().
  const NavRecord* FindNav(std::string_view text, const GeoPoint& near = GeoPoint());
  // Records whose identifier begins with `prefix`: the binary files' first (see
  // BinaryDatabaseSet::FindByIdent), then the text databases' in key order, at most
  // `maxCount`, each key once. Copies, which the caller owns.
  std::vector<std::unique_ptr<NavRecord>> FindByIdent(std::string_view prefix, size_t maxCount);
  // The binary files' details (no frequencies with `runwaysOnly`), else a copy of the text
  // databases' details; null when there are none. The caller owns the result.
  std::unique_ptr<AirportDetails> FindAirportDetails(std::string_view airportId,
                                                     bool runwaysOnly);
  // Offers every record in the box to the visitor: binary files first, then the text records.
  // kind: 1 airports, 2 VORs, 3 to 5 fixes, anything else all. 1 when the visitor ended the
  // search, else 0. `ownHandles` is for callers on other threads than the loading thread.
  int SearchArea(const AreaBox& box, AreaVisitor& visitor, void* context, bool ownHandles,
                 int kind);
  // Offers the obstacles between the two corners (radians): binary files first, then the
  // text obstacles. A non-zero visitor result stops the walk and is returned.
  int EnumerateObstacles(const GeoPoint& northWest, const GeoPoint& southEast,
                         AreaVisitor& visitor, void* context);

  // The binary files' ICAO letter, 'K' without files.
  char GetIcaoLetter() const;
  // A start position in degrees: the binary files' default position for the database name
  // (or for none), else the fixed fallback.
  void GetDefaultPosition(double& lat, double& lon, std::string_view databaseName = {}) const;

  BinaryDatabaseSet& BinarySet() { return *binarySet_; }
  const BinaryDatabaseSet& BinarySet() const { return *binarySet_; }
  // The regional base-map files, opened by the loading's base-map step.
  BaseMapSet& BaseMap() { return *baseMap_; }

  // Keys of the airports added from .UDB.TXT files, in arrival order.
  std::vector<std::string> UserAirportKeys() const;
  void ClearUserAirportKeys();
  // Keys of all text records, in key order.
  std::vector<std::string> RecordKeys() const;
  size_t RecordCount() const;
  // The text databases hold a record of this key (the binary files are not asked).
  bool HoldsKey(std::string_view key) const {
    MutexLock guard(lock_);
    return records_.find(key) != records_.end();
  }

 private:
  // Recursive: a visitor of SearchArea may look records up again.
  mutable RecursiveMutex lock_;
  std::map<std::string, std::unique_ptr<NavRecord>, std::less<>> records_ KESTRA_GUARDED_BY(lock_);
  LongitudeBuckets<NavRecord*> textBuckets_ KESTRA_GUARDED_BY(lock_);
  LongitudeBuckets<ObstacleRecord> indexBuckets_ KESTRA_GUARDED_BY(lock_);
  std::map<std::string, AirportDetails, std::less<>> airportDetails_ KESTRA_GUARDED_BY(lock_);
  std::vector<std::string> userAirportKeys_ KESTRA_GUARDED_BY(lock_);
  std::unique_ptr<BinaryDatabaseSet> binarySet_;
  std::unique_ptr<BaseMapSet> baseMap_;
};

}  // namespace kestra
