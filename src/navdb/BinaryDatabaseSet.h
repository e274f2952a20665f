#pragma once
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <map>
#include <vector>

#include "core/Geodesy.h"
#include "navdb/AirportDetails.h"
#include "navdb/AreaBox.h"
#include "navdb/AreaVisitor.h"
#include "navdb/NavRecord.h"
#include "platform/Mutex.h"

namespace kestra {

class BinaryDatabaseFile;
class PagedReader;
class Event;
class ProgressSink;

// The outcome of opening the binary files of the data folders.
struct OpenAllResult {
  // Per file: its path, then "\tVersion: 4.7" or "\t" + the error; lines end in "\r\n".
  std::string report;
  // One line per file ("name : 2026.12.03" or "name : error"), or the no-database text.
  std::string summary;
  int opened = 0;
};

// The binary ".ng2" database files, asked first in every look-up of the navigation database.
// Files are added by the loading thread while other threads may already search; every
// operation may be called from any thread.
class BinaryDatabaseSet {
 public:
  BinaryDatabaseSet();
  ~BinaryDatabaseSet();
  BinaryDatabaseSet(const BinaryDatabaseSet&) = delete;
  BinaryDatabaseSet& operator=(const BinaryDatabaseSet&) = delete;

  // Opens every "*.ng2" file of the data folders (documents folder first, names starting with
  // '_' skipped, a name already found hidden) or of the given ";"-separated folders.
  OpenAllResult OpenAll(ProgressSink* sink = nullptr, const std::string& searchPath = {});
  // Opens one file and adds it to the set; the error text, empty on success.
  std::string AddFile(const std::string& path, ProgressSink* sink = nullptr);

  size_t FileCount() const;
  // True when a file's 28-day cycle has passed (the pilot is told that data may be missing).
  bool AnyFileExpired() const;
  // The file at `index` (set order); valid for the life of the set.
  const BinaryDatabaseFile* File(size_t index) const;

  // The record of a key ("a.KJFK") or bare identifier; with a valid `near` the nearest of
  // equal identifiers. The result belongs to the set and stays valid until the calling
  // thread's next FindNav; keep a Clone().
  const NavRecord* FindNav(std::string_view text, const GeoPoint& near = GeoPoint());
  // Runways ("Runway", then "Rwy2") and, unless `runwaysOnly`, frequencies ("Comm") of the
  // first file that has any; null when none has.
  std::unique_ptr<AirportDetails> FindAirportDetails(std::string_view airportId,
                                                     bool runwaysOnly);
  // Offers the records of the tile areas in the box; 1 when the visitor stopped it, else 0.
  // kind: 0 all, 1 airports, 2 navaids, 3 to 5 fixes.
  int SearchArea(const AreaBox& box, AreaVisitor& visitor, void* context, bool ownHandles,
                 int kind);
  // Offers the obstacles of the files' obstacle sections in the box (radians).
  void EnumerateObstacles(const GeoPoint& northWest, const GeoPoint& southEast,
                          AreaVisitor& visitor, void* context);
  // Offers the airspace rows of every file's "B" tiles around the box (degrees) to the
  // visitor's VisitAirspace; an airspace comes once per tile it lies in. 1 when the visitor
  // stopped the search, else 0.
  int SearchAirspace(const AreaBox& box, AreaVisitor& visitor, void* context);
  // Hands the airspace's outline parts (at most 200, each at most 1600 bytes) from its file
  // to the visitor's AddOutline; the number of parts.
  int LoadOutline(const AirspaceRecord& airspace, AreaVisitor& visitor, void* context);
  // The route texts of an airway from every current file.
  void FindAirwayRoutes(std::string_view name, std::vector<std::string>& out);
  // Navaids, then airports, whose name begins with `prefix`, at most `maxCount` in all;
  // a set `stopEvent` ends the search between areas.
  void FindByName(std::string_view prefix, size_t maxCount,
                  std::vector<std::unique_ptr<NavRecord>>& out, const Event* stopEvent = nullptr);
  // Airports, navaids and fixes whose identifier begins with `prefix` (an airport also under
  // the ICAO letter rule: "HP" finds "KHPN"), in identifier order within each kind, at most
  // `maxCount` in all.
  void FindByIdent(std::string_view prefix, size_t maxCount, std::vector<std::unique_ptr<NavRecord>>& out);
  // Hides the binary airports that the user's text databases replace; `names` receives the
  // identifiers of those hidden.
  void ReplaceAirports(const std::vector<std::string>& keys, char letter,
                       std::vector<std::string>& names);
  // The first file's ICAO letter, 'K' without files.
  char GetLetter() const;
  // A file's default position in degrees (0, 0 when none applies); see the source for the
  // choice between files.
  void GetDefaultPosition(double& lat, double& lon, std::string_view databaseName = {}) const;

 private:
  struct Hit;
  struct HiddenAirport {
    std::string ident;
    double lat;
    double lon;
  };
  // The nearer of two finds to `ref`; `preferFirst` keeps `a` unless `b` is 25 nm closer.
  static const Hit* PickCloser(const GeoPoint& ref, const Hit* a, const Hit* b, bool preferFirst);
  std::vector<BinaryDatabaseFile*> Snapshot() const;
  // The records of one key area whose "ID" begins with `prefix`, appended up to `maxCount`.
  struct KeyArea {
    const char* area;
    const char* table;
  };
  void CollectPrefix(const std::vector<BinaryDatabaseFile*>& files, const KeyArea& area, std::string_view prefix,
                     size_t maxCount, std::vector<std::unique_ptr<NavRecord>>& out);
  bool SearchKeyArea(const std::vector<BinaryDatabaseFile*>& files, const char* area,
                     const char* mainTable, std::string_view ident, bool letterRule,
                     const GeoPoint& near, char kindLetter, Hit& best) const;
  bool SearchAirport(const std::vector<BinaryDatabaseFile*>& files, std::string_view ident,
                     const GeoPoint& near, Hit& best) const;
  std::unique_ptr<NavRecord> RecordOf(const Hit& hit) const;
  const NavRecord* KeepResult(std::unique_ptr<NavRecord> record);
  bool IsHiddenRow(const BinaryDatabaseFile* file, uint64_t mainOffset) const;
  bool IsHiddenAirport(const BinaryDatabaseFile* file, const NavRecord& airport) const;
  void WalkTile(BinaryDatabaseFile& file, const PagedReader* reader, const std::string& area,
                bool airports, const AreaBox& box, AreaVisitor& visitor, void* context,
                bool& stopped) const;

  mutable SharedMutex filesLock_;
  std::vector<std::unique_ptr<BinaryDatabaseFile>> files_ KESTRA_GUARDED_BY(filesLock_);
  mutable Mutex hiddenLock_;
  std::set<std::pair<const BinaryDatabaseFile*, uint64_t>> hiddenRows_ KESTRA_GUARDED_BY(hiddenLock_);
  std::multimap<const BinaryDatabaseFile*, HiddenAirport> hiddenAirports_ KESTRA_GUARDED_BY(hiddenLock_);
  std::atomic<bool> anyHidden_{false};
  Mutex resultLock_;
  std::map<std::thread::id, std::unique_ptr<NavRecord>> results_ KESTRA_GUARDED_BY(resultLock_);
};

}  // namespace kestra
