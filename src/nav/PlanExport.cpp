/*
 * Turns a flight plan into the neutral waypoint list used for exchange with other programs. Each
 * entry is resolved to its record first, and one entry without a valid position ends the export
 * with an error text.
 */
#include "nav/PlanExport.h"

#include "core/StringTable.h"
#include "nav/PlanResolver.h"
#include "nav/RouteText.h"

namespace kestra {

namespace {

// Ownership is tested before the type, so an own fix is a user waypoint whatever its record says.
// The type is a bit mask tested in order: a record with both the VOR and NDB bits counts as a VOR.
WaypointKind KindOf(const NavRecord& record, bool ownFix) {
  if (ownFix) return WaypointKind::kUser;
  const int type = record.GetType();
  if (type & kTypeAirportBit) return WaypointKind::kAirport;
  if (type & kTypeVor) return WaypointKind::kVor;
  if (type & kTypeNdb) return WaypointKind::kNdb;
  return WaypointKind::kFix;
}

}  // namespace

std::string ExchangePlanOf(FlightPlan& plan, const std::function<bool(std::string_view key)>& isOwnFix,
                           ExchangePlan& out) {
  // Built aside and moved to `out` only at the end, so an error halfway leaves the caller's plan
  // intact.
  ExchangePlan result;
  for (size_t i = 0; i < plan.Count(); ++i) {
    PlanEntry& entry = plan.EntryAt(i);
    const NavRecord* record = plan.GetRecord(entry);
    if (!record || !record->position.IsValid()) return FormatString(strings::kNavaidNotFound, IdentOfKey(entry.id));
    const bool own = isOwnFix && isOwnFix(entry.id);
    ExchangeWaypoint w;
    w.ident = PilotIdentOf(entry.id, record);
    if (own && w.ident.rfind("U.", 0) == 0) w.ident.erase(0, 2);
    w.kind = KindOf(*record, own);
    w.position = record->position;
    w.altitudeFt = entry.altitude;
    if (const char* name = record->GetName()) w.name = name;
    while (!w.name.empty() && w.name.back() == ' ') w.name.pop_back();
    result.waypoints.push_back(std::move(w));
  }
  // An empty plan stays unnamed and a single waypoint gives just its identifier; AAA, BBB, CCC
  // gives "AAA TO CCC".
  if (!result.waypoints.empty()) {
    result.name = result.waypoints.front().ident;
    if (result.waypoints.size() > 1) result.name += " TO " + result.waypoints.back().ident;
  }
  out = std::move(result);
  return {};
}

}  // namespace kestra
