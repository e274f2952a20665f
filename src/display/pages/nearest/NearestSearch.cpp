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
  candidates_ = 0;
  if (!reference.IsValid() || visibleRows <= 0) return;
  Pass pass{&database, reference, visibleRows, filter, &toMagnetic, unit};
  database.SearchArea(AreaBoxAround(reference, radiusNm_), *this, &pass, true, tab_ + 1);
  if (userFixes && (tab_ == kTabFix || tab_ == kTabVrp)) {
    for (const auto& [key, fix] : userFixes->All()) Visit(*fix, &pass);
  }
  AdaptRadius(visibleRows);
}

void NearestSearch::AdaptRadius(int visibleRows) {
  // A list not filled looks further; far more candidates than rows look closer, which also
  // keeps the query small.
  if (static_cast<int>(rows_.size()) < visibleRows && radiusNm_ < kMaxGrowRadiusNm) radiusNm_ += stepNm_;
  else if (candidates_ > visibleRows + 5 && radiusNm_ > stepNm_) radiusNm_ -= stepNm_;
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
  ++candidates_;
  const double distance = ToDisplayUnit(DistanceNm(pass->reference, record.position), pass->unit);
  // After the rows of the same distance, so equal distances keep the order they came in.
  auto at = std::upper_bound(rows_.begin(), rows_.end(), distance,
                             [](double d, const NearestRow& row) { return d < row.distance; });
  const auto index = at - rows_.begin();
  if (index >= pass->visibleRows) return 0;
  if (tab_ == kTabAirport && !userCreated && !RunwaysPass(record, *pass)) return 0;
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
  if (static_cast<int>(rows_.size()) > pass->visibleRows) rows_.resize(pass->visibleRows);
  return 0;
}

}  // namespace kestra
