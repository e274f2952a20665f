#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "core/Units.h"
#include "core/SettingsStore.h"
#include "navdb/AirportDetails.h"
#include "navdb/AreaVisitor.h"

namespace kestra {

class NavDatabase;
class UserFixes;

// The nearest page's tabs, in strip order; the area query's kind is the tab + 1. The TRAFFIC
// tab lists the traffic around the aircraft instead, nearest first.
enum NearestTab : int { kTabAirport, kTabVor, kTabFix, kTabTerminal, kTabVrp, kTabTraffic, kNearestTabCount };

// What a column of the nearest list shows.
enum class NearestColumn { kNumber, kName, kIdentifier, kBearing, kDistance, kDirection };

struct NearestColumnSpec {
  NearestColumn column;
  int percent;  // of the row width
};

// A tab's columns and how its search radius starts and moves.
struct NearestLayout {
  std::vector<NearestColumnSpec> columns;
  double firstRadiusNm = 20;
  double radiusStepNm = 5;
};
const NearestLayout& LayoutForTab(int tab);

// The airport tab's filters, kept in section "Options".
struct AirportFilter {
  bool hardSurfaceOnly = true;
  bool includeUser = false;
  int minRunwayFt = 0;

  static AirportFilter Read(SettingsStore& settings);
  void Write(SettingsStore& settings) const;
};

// One found record: distance in the display unit, identifier, full key, name, and bearing
// from the aircraft in whole degrees magnetic (1..360).
struct NearestRow {
  double distance = 0;
  std::string identifier;
  std::string key;
  std::string name;
  int bearing = 0;
};

// The 8-point compass direction of the aircraft as seen from a navaid at `bearing` from it.
const char* DirectionFromNavaid(int bearing);

// The search behind one tab of the nearest page: the records of the tab's kind nearest to the
// aircraft within a circle, closest first, never more than the rows on screen. A list not
// filled widens its circle at once (up to 100 nm), so it is the true nearest from its first
// draw; a filled one starts its next search just beyond its farthest row.
class NearestSearch : public AreaVisitor {
 public:
  static constexpr double kMaxGrowRadiusNm = 100;
  using ToMagnetic = std::function<double(double trueDeg)>;

  explicit NearestSearch(int tab);

  // One search around `reference` (nothing when it is not valid), then the radius for the
  // next one; the rows' distances in `unit`. The FIX and VRP tabs also look at the pilot's
  // user fixes.
  void Run(NavDatabase& database, const GeoPoint& reference, int visibleRows, const AirportFilter& filter,
           const UserFixes* userFixes, const ToMagnetic& toMagnetic, DistanceUnit unit);

  int Tab() const { return tab_; }
  const std::vector<NearestRow>& Rows() const { return rows_; }
  double RadiusNm() const { return radiusNm_; }
  // Records of the last search that passed every filter within the circle and could be
  // shown (those beyond the rows on screen are not counted).
  int Candidates() const { return candidates_; }

  int Visit(const NavRecord& record, void* context) override;

 private:
  struct Pass;
  bool Accepts(const NavRecord& record, bool& userCreated) const;
  bool RunwaysPass(const NavRecord& record, const Pass& pass);
  void AdaptRadius(int visibleRows);

  int tab_;
  double radiusNm_;
  double stepNm_;
  std::vector<NearestRow> rows_;
  std::vector<double> rowDistancesNm_;  // the rows' distances in nm
  double farthestNm_ = 0;
  int candidates_ = 0;
  // Runways by airport identifier, fetched once per list; null when the airport has none.
  std::map<std::string, std::unique_ptr<AirportDetails>, std::less<>> detailsCache_;
};

}  // namespace kestra
