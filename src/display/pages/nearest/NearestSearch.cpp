#include "display/pages/nearest/NearestSearch.h"

#include <algorithm>
#include <cmath>

#include "core/Units.h"
#include "nav/NearestRecord.h"
#include "nav/UserFixes.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"

namespace kestra {

namespace {

constexpr const char* kSection = "Options";

using C = NearestColumn;

const NearestLayout kLayouts[kNearestTabCount] = {
    // Airports show their bearing too: the way to turn matters most when looking for one.
    {{{C::kNumber, 8}, {C::kName, 46}, {C::kIdentifier, 19}, {C::kBearing, 13}, {C::kDistance, 14}}, 20, 5},
    {{{C::kNumber, 6}, {C::kName, 38}, {C::kIdentifier, 15}, {C::kBearing, 15}, {C::kDistance, 14}, {C::kDirection, 12}},
     20, 5},
    {{{C::kNumber, 8}, {C::kName, 41}, {C::kBearing, 18}, {C::kDistance, 18}, {C::kDirection, 15}}, 40, 2},
    {{{C::kNumber, 8}, {C::kName, 41}, {C::kBearing, 18}, {C::kDistance, 18}, {C::kDirection, 15}}, 20, 2},
    {{{C::kNumber, 8}, {C::kName, 41}, {C::kBearing, 18}, {C::kDistance, 18}, {C::kDirection, 15}}, 20, 2},
    // Traffic: its name, relative altitude, bearing and distance; it searches no database.
    {{{C::kNumber, 8}, {C::kIdentifier, 34}, {C::kName, 22}, {C::kBearing, 16}, {C::kDistance, 20}}, 20, 2},
};

uint8_t UsageOf(const NavRecord& record) {
  if (auto* fix = dynamic_cast<const FixRecord*>(&record)) return fix->usage;
  return 0;
}

}  // namespace

const NearestLayout& LayoutForTab(int tab) { return kLayouts[std::clamp(tab, 0, kNearestTabCount - 1)]; }

AirportFilter AirportFilter::Read(SettingsStore& settings) {
  AirportFilter filter;
  filter.hardSurfaceOnly = settings.GetInt(kSection, "NearestHardSurfaceOnly", 1) != 0;
  filter.includeUser = settings.GetInt(kSection, "NearestInclUserAirports", 0) != 0;
  filter.minRunwayFt = std::max(0, settings.GetInt(kSection, "NearestMinDistance", 0));
  return filter;
}

void AirportFilter::Write(SettingsStore& settings) const {
  settings.SetInt(kSection, "NearestHardSurfaceOnly", hardSurfaceOnly ? 1 : 0, true);
  settings.SetInt(kSection, "NearestInclUserAirports", includeUser ? 1 : 0, true);
  settings.SetInt(kSection, "NearestMinDistance", minRunwayFt, true);
}

const char* DirectionFromNavaid(int bearing) {
  const int from = bearing + 180;
  const int b = from >= 360 ? from - 360 : from;
  if (b < 22) return "N";
  if (b < 67) return "NE";
  if (b < 112) return "E";
  if (b < 157) return "SE";
  if (b < 202) return "S";
  if (b < 247) return "SW";
  if (b < 292) return "W";
  if (b < 337) return "NW";
  return "N";
}

// What one search hands every Visit.
struct NearestSearch::Pass {
  NavDatabase* database = nullptr;
  GeoPoint reference;
  double radiusNm = 0;
  int visibleRows = 0;
  AirportFilter filter;
  const ToMagnetic* toMagnetic = nullptr;
  DistanceUnit unit = DistanceUnit::kNauticalMiles;
};

NearestSearch::NearestSearch(int tab)
    : tab_(std::clamp(tab, 0, kNearestTabCount - 1)),
      radiusNm_(LayoutForTab(tab_).firstRadiusNm),
      stepNm_(LayoutForTab(tab_).radiusStepNm) {}

void NearestSearch::Run(NavDatabase& database, const GeoPoint& reference, int visibleRows, const AirportFilter& filter,
                        const UserFixes* userFixes, const ToMagnetic& toMagnetic, DistanceUnit unit) {
  rows_.clear();
  rowDistancesNm_.clear();
  candidates_ = 0;
  farthestNm_ = 0;
  if (tab_ == kTabTraffic || !reference.IsValid() || visibleRows <= 0) return;
  Pass pass{&database, reference, radiusNm_, visibleRows, filter, &toMagnetic, unit};
  // The list is the true nearest from its first draw: a circle, widened at once (doubling,
  // up to 100 nm) while its rows are not filled. Within the circle every record is nearer
  // than any outside it, so a filled list is right whatever the radius was.
  for (;;) {
    rows_.clear();
    rowDistancesNm_.clear();
    candidates_ = 0;
    pass.radiusNm = radiusNm_;
    // The box holds the circle: its corners lie a diagonal of the radius's square away.
    database.SearchArea(AreaBoxAround(reference, radiusNm_ * std::sqrt(2.0) * 1.01), *this, &pass, true, tab_ + 1);
    if (userFixes && (tab_ == kTabFix || tab_ == kTabVrp)) {
      for (const auto& [key, fix] : userFixes->All()) Visit(*fix, &pass);
    }
    if (static_cast<int>(rows_.size()) >= visibleRows || radiusNm_ >= kMaxGrowRadiusNm) break;
    radiusNm_ = std::min(kMaxGrowRadiusNm, radiusNm_ * 2);
  }
  AdaptRadius(visibleRows);
}

void NearestSearch::AdaptRadius(int visibleRows) {
  // A filled list looks next time just beyond its farthest row (a step more, for the way flown
  // meanwhile), which keeps the query small; it never goes below one step.
  if (static_cast<int>(rows_.size()) < visibleRows) return;
  radiusNm_ = std::clamp((std::ceil(farthestNm_ / stepNm_) + 1) * stepNm_, stepNm_, kMaxGrowRadiusNm);
}

bool NearestSearch::Accepts(const NavRecord& record, bool& userCreated) const {
  userCreated = false;
  const int type = record.GetType();
  switch (tab_) {
    case kTabAirport:
      if ((type & kTypeAirportBit) == 0) return false;
      if (auto* airport = dynamic_cast<const AirportRecord*>(&record)) userCreated = airport->IsUserEntry();
      return true;
    case kTabVor: return (type & kTypeVor) != 0;
    case kTabFix: return (type & kTypeFix) != 0 && (UsageOf(record) & (kUsageTerminal | kUsageVrp)) == 0;
    case kTabTerminal: return (type & kTypeFix) != 0 && UsageOf(record) == kUsageTerminal;
    case kTabVrp: return (type & kTypeFix) != 0 && UsageOf(record) == kUsageVrp;
    default: return false;
  }
}

bool NearestSearch::RunwaysPass(const NavRecord& record, const Pass& pass) {
  auto* airport = dynamic_cast<const AirportRecord*>(&record);
  if (!airport) return false;
  const std::string& id = airport->airportId.empty() ? std::string(record.GetKey()) : airport->airportId;
  auto it = detailsCache_.find(id);
  if (it == detailsCache_.end()) it = detailsCache_.emplace(id, pass.database->FindAirportDetails(id, true)).first;
  const AirportDetails* details = it->second.get();
  if (!details) return false;
  return std::any_of(details->runways.begin(), details->runways.end(), [&](const RunwayRecord& runway) {
    return runway.length >= pass.filter.minRunwayFt && (!pass.filter.hardSurfaceOnly || runway.IsHardSurface());
  });
}

int NearestSearch::Visit(const NavRecord& record, void* context) {
  const Pass* pass = static_cast<const Pass*>(context);
  if (!pass) return 0;
  bool userCreated = false;
  if (!Accepts(record, userCreated)) return 0;
  if (userCreated && !pass->filter.includeUser) return 0;
  const double distanceNm = DistanceNm(pass->reference, record.position);
  if (distanceNm > pass->radiusNm) return 0;  // in the box's corners, outside the circle
  const double distance = ToDisplayUnit(distanceNm, pass->unit);
  // After the rows of the same distance, so equal distances keep the order they came in.
  auto at = std::upper_bound(rows_.begin(), rows_.end(), distance,
                             [](double d, const NearestRow& row) { return d < row.distance; });
  const auto index = at - rows_.begin();
  if (index >= pass->visibleRows) return 0;
  // Counted after every filter: only what the list could show decides its radius.
  if (tab_ == kTabAirport && !userCreated && !RunwaysPass(record, *pass)) return 0;
  ++candidates_;
  NearestRow row;
  double bearing = BearingDeg(pass->reference, record.position);
  if (*pass->toMagnetic) bearing = (*pass->toMagnetic)(bearing);
  int whole = static_cast<int>(std::lround(bearing)) % 360;
  if (whole < 0) whole += 360;
  row.bearing = whole == 0 ? 360 : whole;
  row.distance = distance;
  row.identifier = record.GetKey(true);
  row.key = record.GetKey();
  row.name = record.GetName();
  rows_.insert(rows_.begin() + index, std::move(row));
  rowDistancesNm_.insert(rowDistancesNm_.begin() + index, distanceNm);
  if (static_cast<int>(rows_.size()) > pass->visibleRows) {
    rows_.resize(pass->visibleRows);
    rowDistancesNm_.resize(pass->visibleRows);
  }
  farthestNm_ = rowDistancesNm_.back();
  return 0;
}

}  // namespace kestra
