#include "nav/PlanResolver.h"

#include <cmath>

#include "core/Numbers.h"
#include "core/PositionText.h"
#include "core/StringTable.h"

namespace kestra {

std::string IdentOfKey(const std::string& text) {
  return text.size() >= 2 && text[1] == '.' ? text.substr(2) : text;
}

namespace {

// Cuts an "@" altitude suffix (hundreds of feet) out of the text; the coordinates of a
// "NAME@45 lat lon" text stay.
int TakeAltitude(std::string& text) {
  size_t at = text.find('@');
  if (at == std::string::npos) return kNoAltitude;
  size_t end = text.find(' ', at);
  std::string number = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
  text.erase(at, end == std::string::npos ? std::string::npos : end - at);
  return static_cast<int>(std::trunc(ParseDouble(number) * 100));
}

std::string NotFound(const std::string& text) { return FormatString(strings::kNavaidNotFound, IdentOfKey(text)); }

}  // namespace

std::string ResolvePlanEntries(std::unique_ptr<FlightPlan>& plan, bool databaseReady, bool keepSystemFixes,
                               RecordService& service, PlanFixes& planFixes) {
  if (!plan || !databaseReady) return {};
  if (!keepSystemFixes) planFixes.Clear();
  for (size_t i = 0; i < plan->Count(); ++i) {
    PlanEntry& entry = plan->EntryAt(i);
    std::string text = entry.id;
    if (int altitude = TakeAltitude(text); altitude != kNoAltitude) entry.altitude = altitude;
    const NavRecord* record = nullptr;
    size_t space = text.find(' ');
    if (space == std::string::npos) {
      record = service.LookupRecord(text);
    } else {
      std::string name = text.substr(0, space);
      record = service.LookupRecord(name);
      if (!record) {
        GeoPoint position = ParseDecimal(text.substr(space + 1));
        if (position.IsValid()) record = &planFixes.MakeFixAt(position, name);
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
