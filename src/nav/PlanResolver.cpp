#include "nav/PlanResolver.h"

#include <cmath>
#include <cstdio>

#include "core/Numbers.h"
#include "core/PositionText.h"
#include "core/StringTable.h"
#include "core/ValueRange.h"

namespace kestra {

std::string IdentOfKey(const std::string& text) {
  return text.size() >= 2 && text[1] == '.' ? text.substr(2) : text;
}

namespace {

// Cuts an "@" altitude suffix (hundreds of feet) out of the text; the coordinates of a
// "NAME@45 lat lon" text stay. An error text for an altitude no aircraft flies at.
std::string TakeAltitude(std::string& text, int& altitude) {
  altitude = kNoAltitude;
  size_t at = text.find('@');
  if (at == std::string::npos) return {};
  size_t end = text.find(' ', at);
  std::string number = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
  text.erase(at, end == std::string::npos ? std::string::npos : end - at);
  const double feet = ParseDouble(number) * 100;
  if (!ranges::kAltitudeFt.Contains(feet))
    return Excerpt(IdentOfKey(text.substr(0, text.find(' ')))) + ": " + RangeText("Altitude", ranges::kAltitudeFt);
  altitude = static_cast<int>(std::trunc(feet));
  return {};
}

// The "lat lon" of a plan's own fix, in decimal degrees; an error text for a place off the
// earth.
std::string ReadPlanPosition(const std::string& name, std::string_view text, GeoPoint& position) {
  double lat = 0, lon = 0;
  if (std::sscanf(std::string(text).c_str(), "%lf %lf", &lat, &lon) < 2)
    return Excerpt(IdentOfKey(name)) + ": Invalid position '" + Excerpt(text) + "'.";
  std::string error = CheckRange("Latitude", lat, ranges::kLatitude);
  if (error.empty()) error = CheckRange("Longitude", lon, ranges::kLongitude);
  if (!error.empty()) return Excerpt(IdentOfKey(name)) + ": " + error;
  position = GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg);
  return {};
}

// A plan's identifier comes from a file: quoted short and printable, never whole.
std::string NotFound(const std::string& text) {
  return FormatString(strings::kNavaidNotFound, Excerpt(IdentOfKey(text)));
}

}  // namespace

std::string ResolvePlanEntries(std::unique_ptr<FlightPlan>& plan, bool databaseReady, bool keepSystemFixes,
                               RecordService& service, PlanFixes& planFixes) {
  if (!plan || !databaseReady) return {};
  if (!keepSystemFixes) planFixes.Clear();
  for (size_t i = 0; i < plan->Count(); ++i) {
    PlanEntry& entry = plan->EntryAt(i);
    std::string text = entry.id;
    int altitude = kNoAltitude;
    if (std::string error = TakeAltitude(text, altitude); !error.empty()) {
      plan.reset();
      return error;
    }
    if (altitude != kNoAltitude) entry.altitude = altitude;
    const NavRecord* record = nullptr;
    size_t space = text.find(' ');
    if (space == std::string::npos) {
      record = service.LookupRecord(text);
    } else {
      std::string name = text.substr(0, space);
      record = service.LookupRecord(name);
      if (!record) {
        GeoPoint position;
        if (std::string error = ReadPlanPosition(name, text.substr(space + 1), position); !error.empty()) {
          plan.reset();
          return error;
        }
        record = &planFixes.MakeFixAt(position, name);
      }
      if (!record) text = name;
    }
    if (!record) {
      plan.reset();
      return NotFound(text);
    }
    entry.record = record->Clone();
    entry.id = entry.record->GetKey();
  }
  return {};
}

}  // namespace kestra
