/*
 * Resolves a key to a record by trying sources in a fixed order, from the plan's own copies
 * through the stored data to fixes computed from the key itself. Lookup runs the stages and the
 * first hit ends the search, so the order decides which record wins when several share a key.
 * Construct comes last because it changes state: it adds the computed fix to planFixes, where
 * FindInData can find it the next time. The returned pointers refer to records owned by the
 * sources, not by the caller.
 */
#include "nav/RecordLookup.h"

#include <cctype>

#include "navdb/AirportDetails.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "nav/FlightPlan.h"
#include "nav/PlanFixes.h"
#include "nav/UserFixes.h"

namespace kestra {

// Only the length and the dot in second place are tested, so any first character counts as a
// prefix.
bool HasKeyPrefix(std::string_view text) { return text.size() >= 2 && text[1] == '.'; }

RecordLookup::Result RecordLookup::Lookup(std::string_view key, LookupSources& sources) {
  // FindInData reads key.front(), which needs a key that is not empty.
  if (key.empty()) return {};
  if (sources.plan) {
    for (size_t i = 0; i < sources.plan->Count(); ++i) {
      const PlanEntry& entry = sources.plan->EntryAt(i);
      // An entry whose record is not yet resolved is passed over, so the key can still be found
      // further down.
      if (entry.id == key && entry.record) return {entry.record.get(), false};
    }
  }
  if (sources.directTo && sources.activeKey == key && key == sources.directTo->GetKey())
    return {sources.directTo, false};
  if (const NavRecord* found = FindInData(key, sources)) return {found, true};
  if (const NavRecord* made = Construct(key, sources)) return {made, true};
  return {};
}

const NavRecord* RecordLookup::FindInData(std::string_view key, LookupSources& sources) {
  if (NavDatabase* db = sources.database) {
    if (const NavRecord* found = db->FindNav(key, sources.near)) return found;
    const char letter = sources.icaoLetter;
    // Region letter rules apply to keys without a prefix. With letter K, "SEA" is also tried as
    // "a.KSEA"; "KSEA" is tried as "a.KKSEA" and then, with the letter removed, as "a.SEA".
    if (!HasKeyPrefix(key) && letter) {
      if (const NavRecord* found = db->FindNav("a." + std::string(1, letter) + std::string(key), sources.near))
        return found;
      if (key.front() == letter && key.size() > 1) {
        if (const NavRecord* found = db->FindNav("a." + std::string(key.substr(1)), sources.near)) return found;
      }
    }
  }
  // Lets a bare name find a fix stored under its prefixed key. User fixes come before system
  // fixes, so they win for the same name.
  const std::string fixKey = "f." + std::string(key);
  if (sources.userFixes) {
    if (const NavRecord* found = sources.userFixes->Find(key)) return found;
    if (const NavRecord* found = sources.userFixes->Find(fixKey)) return found;
  }
  if (sources.planFixes) {
    if (const NavRecord* found = sources.planFixes->Find(key)) return found;
    if (const NavRecord* found = sources.planFixes->Find(fixKey)) return found;
  }
  return nullptr;
}

const NavRecord* RecordLookup::Construct(std::string_view key, LookupSources& sources) {
  if (key.substr(0, 2) != "f." || !sources.planFixes || !sources.database) return nullptr;
  std::string_view rest = key.substr(2);
  // Splitting at the last dot lets the base carry a prefix of its own: "f.v.SEA.09025" gives
  // "v.SEA" and "09025".
  size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return nullptr;
  std::string_view base = rest.substr(0, dot), suffix = rest.substr(dot + 1);
  // The R is cut off here, so "R16L" reaches RunwayThreshold as "16L".
  if (suffix.size() >= 2 && suffix.front() == 'R') return RunwayThreshold(key, base, suffix.substr(1), sources);
  return BearingDistanceFix(key, base, suffix, sources);
}

const NavRecord* RecordLookup::RunwayThreshold(std::string_view key, std::string_view airport,
                                               std::string_view runway, LookupSources& sources) {
  const NavRecord* found = sources.database->FindNav("a." + std::string(airport), sources.near);
  if (!found || found->GetType() != kTypeAirport) return nullptr;
  const std::string airportId = static_cast<const AirportRecord*>(found)->airportId;
  std::unique_ptr<AirportDetails> details = sources.database->FindAirportDetails(airportId, true);
  if (!details) return nullptr;
  // A single-digit runway may be written without its zero: "9" is tried first, then "09".
  for (const std::string& name : {std::string(runway), "0" + std::string(runway)}) {
    const RunwayRecord* rwy = details->FindRunway(name);
    if (!rwy) continue;
    // A runway record covers both ends; the matching name tells which end's position to take.
    bool highEnd = rwy->EndIdent(true) == name;
    if (!rwy->EndPos(highEnd).IsValid()) return nullptr;
    auto fix = std::make_unique<FixRecord>();
    if (!fix->SetKey(key)) return nullptr;
    fix->position = rwy->EndPos(highEnd);
    fix->usage = kUsageTerminal;
    return &sources.planFixes->Add(std::move(fix));
  }
  return nullptr;
}

const NavRecord* RecordLookup::BearingDistanceFix(std::string_view key, std::string_view navaid,
                                                  std::string_view digits, LookupSources& sources) {
  if (digits.size() != 5) return nullptr;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return nullptr;
  int bearing = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
  int distance = (digits[3] - '0') * 10 + (digits[4] - '0');
  // Three digits can reach 999, but a bearing ends at 360, which is accepted along with 0.
  if (bearing > 360) return nullptr;
  const NavRecord* base = sources.database->FindNav(navaid, sources.near);
  if (!base || !base->position.IsValid()) return nullptr;
  // Without a conversion function the magnetic bearing is used as the true one.
  double trueDeg = sources.trueFromMagnetic ? sources.trueFromMagnetic(bearing) : bearing;
  GeoPoint from = base->position;
  auto fix = std::make_unique<FixRecord>();
  if (!fix->SetKey(key)) return nullptr;
  // Distance and bearing go in as radians. "09025" means bearing 90 and 25 nm, and two digits
  // limit the distance to 99 nm.
  fix->position = DestinationPoint(from.lat, from.lon, distance / kNmPerRad, trueDeg * kRadPerDeg);
  fix->usage = kUsageLow | kUsageHigh;
  return &sources.planFixes->Add(std::move(fix));
}

}  // namespace kestra
