/*
 * Turns an airport record and its separate details (runways and frequencies) into display strings,
 * and turns a chosen runway end into either an approach or a course to fly. The airport_info
 * functions keep no state and accept missing details where they take a pointer, giving empty
 * results. AirportInfo looks the record up once in its constructor and keeps its own clone, so the
 * later calls work on that copy. A caller must test Valid() before Record(), which dereferences
 * the pointer unchecked.
 */
#include "app/dialogs/AirportInfo.h"

#include <cstdio>

#include "core/Numbers.h"
#include "core/PositionText.h"
#include "core/StringTable.h"
#include "nav/CKestraDoc.h"
#include "navdb/AirportRecord.h"
#include "navdb/ElevatedSiteRecord.h"
#include "navdb/FrequencyTypes.h"
#include "navdb/NavDatabase.h"
#include "navdb/RunwayTexts.h"

namespace kestra {

namespace airport_info {

namespace {

std::string FeetMsl(int feet) { return std::to_string(feet) + " ft msl"; }

// A length or width below 1 foot counts as unknown. For 6549 ft the product is 1996.1, which gives
// "6549 ft / 1996 mt".
std::string FeetAndMetres(int feet) {
  if (feet < 1) return "???";
  return std::to_string(feet) + " ft / " + std::to_string(RoundHalfAway(feet * 0.3048)) + " mt";
}

}  // namespace

Overview OverviewOf(const NavRecord& airport) {
  Overview o;
  o.name = airport.GetName();
  o.ident = airport.GetKey(true);
  o.latitude = FormatDegMin(airport.position, true);
  o.longitude = FormatDegMin(airport.position, false);
  // The bit test admits each type that includes kTypeSite, which is what makes the cast to
  // ElevatedSiteRecord valid. The remarks below need the exact type kTypeAirport, because they
  // come from AirportRecord.
  if (airport.GetType() & kTypeSite) {
    const int elevation = static_cast<const ElevatedSiteRecord&>(airport).elevation;
    if (elevation != kNoAltitude) o.elevation = FeetMsl(elevation);
  }
  if (airport.GetType() == kTypeAirport) o.info = static_cast<const AirportRecord&>(airport).GetInfoText();
  return o;
}

std::string FrequencyText(const AirportDetails* details) {
  if (!details) return {};
  std::string text;
  for (const FrequencyRecord& f : details->frequencies) {
    text += FrequencyShortName(f.type);
    text += "\t";
    text += f.DisplayName();
    text += "\r\n";
    // Both frequencies share one line. A value of zero or less is left out, so a record without
    // either still yields a blank line here.
    if (f.freq1 > 0) text += f.FormatFreq(1, false);
    if (f.freq2 > 0) text += f.FormatFreq(2, false);
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> RunwayEnds(const AirportDetails* details) {
  std::vector<std::string> ends;
  if (!details) return ends;
  for (const RunwayRecord& runway : details->runways) {
    // The low end goes first. RunwayEndOf relies on this order to get from a list position back to
    // the runway.
    ends.push_back(runway.EndIdent(false));
    ends.push_back(runway.EndIdent(true));
  }
  return ends;
}

RunwayEnd RunwayEndOf(const AirportDetails& details, size_t item, int airportElevation) {
  RunwayEnd r;
  // Item 5 is runway 2, high end. An item past the last runway returns with all its texts empty.
  if (item / 2 >= details.runways.size()) return r;
  const RunwayRecord& runway = details.runways[item / 2];
  const bool high = item % 2 == 1;
  if (runway.EndElev(high) != kNoAltitude) {
    r.elevation = FeetMsl(runway.EndElev(high));
  } else if (airportElevation != kNoAltitude) {
    // The airport's elevation stands in for a missing one at the runway end, and the added word
    // tells the reader so.
    r.elevation = FeetMsl(airportElevation) + " (" + LoadString(strings::kAirportWord) + ")";
  } else {
    r.elevation = "N/A";
  }
  r.length = FeetAndMetres(runway.length);
  r.width = FeetAndMetres(runway.width);
  r.info = runway.GetEndText(high);
  r.surface = SurfaceText(runway.surface);
  return r;
}

}  // namespace airport_info

AirportInfo::AirportInfo(CKestraDoc& doc, const std::string& key) : doc_(doc) {
  if (const NavRecord* record = doc_.LookupRecord(key); record && (record->GetType() & kTypeSite))
    record_ = record->Clone();
  if (!record_) return;
  // Without a database, or for a site that is no airport, details_ stays null and the runway and
  // frequency texts come out empty.
  if (record_->GetType() == kTypeAirport && doc_.Database())
    details_ = doc_.Database()->FindAirportDetails(static_cast<const AirportRecord&>(*record_).airportId, false);
  approachDisabled_ = doc_.EditMode();
  // The approach flown now to one of this airport's runways is named "<airport> <runway>".
  const ApproachRunway* runway = doc_.Approach().Runway();
  const ActiveLeg leg = doc_.Leg();
  if (runway && runway->threshold.IsValid() && leg.approachMode &&
      leg.activeIdent == std::string(record_->GetKey(true)) + " " + runway->runwayName)
    preselected_ = runway->runwayName;
}

int AirportInfo::Elevation() const {
  return record_ && (record_->GetType() & kTypeSite) ? static_cast<const ElevatedSiteRecord&>(*record_).elevation
                                                     : kNoAltitude;
}

// Tries the document's approach first; on success obsCourse stays -1. Otherwise the runway's
// heading is preferred, and the number in the identifier serves when there are no details, no such
// runway or no heading.
bool AirportInfo::StartApproach(const std::string& endIdent, int& obsCourse) {
  obsCourse = -1;
  if (!record_ || endIdent.empty()) return false;
  if (doc_.SelectApproachRunway(record_->GetKey(), endIdent, true)) return true;
  const RunwayRecord* runway = details_ ? details_->FindRunway(endIdent) : nullptr;
  const double heading = runway ? runway->EndHeading(runway->EndIdent(true) == endIdent) : kNoAngle;
  if (heading != kNoAngle) {
    obsCourse = RoundHalfAway(heading);
  } else {
    int number = 0;
    // Reading stops at the first character that is no digit, so "16L" gives 16 and a course of
    // 160. Numbers above 36 are refused.
    if (std::sscanf(endIdent.c_str(), "%d", &number) == 1 && number >= 0 && number <= 36) obsCourse = number * 10;
  }
  if (obsCourse < 0 || obsCourse > 360) obsCourse = -1;
  return false;
}

}  // namespace kestra
