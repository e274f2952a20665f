/*
 * Picks the approach airport and runway and decides when guidance applies. ApproachAirport derives
 * the airport from the flight plan or the active leg. SelectApproachRunway stores the chosen
 * runway end in runway_ and passes it to the navigator, and ApproachGuidanceActive tests position
 * and track against that stored runway. Records are looked up under planLock and cloned, so the
 * results can be used after the lock is released.
 */
#include "nav/ApproachGuide.h"

#include "core/Numbers.h"
#include "core/StringTable.h"
#include "navdb/AirportDetails.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "nav/DocumentOptions.h"

namespace kestra {

namespace {

// As an angle at the earth's centre, one nautical mile being one minute of arc: 20 / 60 degrees *
// pi / 180 = 0.0058178.
constexpr double kCentreLineRad = 0.005817764173314432;  // 20 nm
constexpr double kGuidanceRangeNm = 10.0;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "JFK" of a runway-threshold fix identifier such as "JFK.R04L"; empty for other fixes.
std::string AirportOfThreshold(std::string_view ident) {
  // "JFK.R04L" has ".R" at 3 and gives "JFK"; a match at 0 would leave no airport name, so it
  // counts as none.
  size_t r = ident.find(".R");
  return r == std::string_view::npos || r == 0 ? std::string() : std::string(ident.substr(0, r));
}

}  // namespace

ApproachGuide::ApproachGuide(Navigator& nav, PlanHolder& plans, RecordService& records, DocumentHost& host,
                             const DocumentOptions& options)
    : nav_(nav), plans_(plans), records_(records), host_(host), options_(options) {}

// The caller owns the returned copy. Null means the option is off, no airport was found, or the
// key names a record without the airport bit.
std::unique_ptr<NavRecord> ApproachGuide::ApproachAirport() {
  if (!options_.autoApprMode) return nullptr;
  MutexLock lock(plans_.planLock);
  const std::string active = nav_.Leg().activeKey;
  auto airport = [this](const std::string& key) -> std::unique_ptr<NavRecord> {
    const NavRecord* found = records_.LookupRecord(key);
    return found && (found->GetType() & kTypeAirportBit) ? found->Clone() : nullptr;
  };
  FlightPlan* plan = plans_.plan.get();
  if (plan && !active.empty() && plan->Find(active) && !StartsWith(active, "a.")) {
    std::vector<size_t> order = plan->FlightOrder();
    size_t pos = 0;
    while (pos < order.size() && plan->EntryAt(order[pos]).id != active) ++pos;
    std::string result;
    // Looks ahead of the active entry up to the next airport. Each threshold fix on the way
    // overwrites the result, so the last one counts, but an airport that ends the plan beats them
    // all. With "f.JFK.R04L" then "a.BOS", the result is "a.BOS" if that is the final entry and
    // "a.JFK" if more follows.
    for (size_t q = pos + 1; q < order.size(); ++q) {
      PlanEntry& e = plan->EntryAt(order[q]);
      if (StartsWith(e.id, "a.")) {
        const NavRecord* record = plan->GetRecord(e);
        if (q + 1 == order.size() && record && (record->GetType() & kTypeAirportBit)) result = e.id;
        break;
      }
      if (StartsWith(e.id, "f.")) {
        std::string base = AirportOfThreshold(std::string_view(e.id).substr(2));
        if (!base.empty()) result = "a." + base;
      }
    }
    return result.empty() ? nullptr : airport(result);
  }
  if (StartsWith(active, "a.")) return airport(active);
  if (StartsWith(active, "f.")) {
    std::string base = AirportOfThreshold(std::string_view(active).substr(2));
    if (!base.empty()) return airport("a." + base);
  }
  return nullptr;
}

// False only when the runway end has no known position. Choosing the current runway again without
// `replace` cancels it and still returns true.
bool ApproachGuide::SelectApproachRunway(std::string_view airportKey, std::string_view runwayName, bool replace) {
  std::unique_ptr<NavRecord> airportRecord;
  {
    // The lock covers only the lookup and the copy, so it is not held during the database search
    // or while a message box waits.
    MutexLock lock(plans_.planLock);
    if (const NavRecord* found = records_.LookupRecord(airportKey)) airportRecord = found->Clone();
  }
  // The exact type is compared, not just the airport bit, because the static_cast relies on it. A
  // null airport makes details and runway null too, so one check below covers every failure.
  const AirportRecord* airport =
      airportRecord && airportRecord->GetType() == kTypeAirport ? static_cast<const AirportRecord*>(airportRecord.get()) : nullptr;
  std::unique_ptr<AirportDetails> details =
      airport && database_ ? database_->FindAirportDetails(airport->airportId, true) : nullptr;
  const RunwayRecord* runway = details ? details->FindRunway(runwayName) : nullptr;
  const bool highEnd = runway && runway->EndIdent(true) == runwayName;
  if (!runway || !runway->HasEndPosition(highEnd)) {
    host_.MessageBox(LoadString(strings::kNoRunwayExtension), LoadString(strings::kWarning), DocumentHost::Icon::kWarning);
    return false;
  }
  const GeoPoint end = runway->EndPos(highEnd);
  const double heading = runway->EndHeading(highEnd);
  if (!replace && runway_ && SamePlace(runway_->threshold, end)) {
    // The same runway again: back to a plain direct-to the airport.
    host_.CloseAirportDiagram();
    runway_.reset();
    nav_.DirectTo(airportRecord->GetKey(), "", kNoAltitude);
    return true;
  }
  auto chosen = std::make_unique<ApproachRunway>();
  chosen->threshold = end;
  chosen->heading = heading;
  chosen->runwayName = std::string(runwayName);
  // The line runs out from the threshold against the landing direction: heading 40 gives 220, and
  // 220 gives 400, wrapped to 40. The magnetic result is turned to true and then to radians.
  chosen->centreLinePoint = DestinationPoint(
      end.lat, end.lon, kCentreLineRad, records_.TrueFromMagnetic(PositiveModulo(heading + 180.0, 360.0)) * kRadPerDeg);
  chosen->elevationFt = runway->EndElev(highEnd);
  // The question is asked only when the runway end has no elevation and the airport offers one
  // with status 0. On a refusal the elevation stays kNoAltitude.
  if (chosen->elevationFt == kNoAltitude && airport->elevation != kNoAltitude && airport->statusByte == 0 &&
      host_.AskYesNo(LoadString(strings::kUseAirportElevation), LoadString(strings::kWarning)))
    chosen->elevationFt = airport->elevation;
  // An expired airport can still be selected; ApproachGuidanceActive then withholds guidance.
  chosen->databaseExpired = airport->statusByte != 0;
  chosen->hasExtension = true;
  runway_ = std::move(chosen);
  nav_.SetApproach(end, heading, std::string(airport->GetKey(true)) + " " + std::string(runwayName));
  return true;
}

bool ApproachGuide::ApproachGuidanceActive(const GeoPoint& p, double trackMag) {
  if (nav_.EditMode() || !options_.approachMode || !nav_.Leg().approachMode || !runway_) return false;
  if (runway_->databaseExpired) {
    if (!expiredReported_) {
      // Set before the box is shown, so a call made while it is open does not raise another.
      expiredReported_ = true;
      host_.MessageBox(LoadString(strings::kExpiredDatabase), LoadString(strings::kError), DocumentHost::Icon::kStop);
    }
    return false;
  }
  if (!runway_->hasExtension) {
    if (!runway_->warned) {
      runway_->warned = true;
      host_.MessageBox(LoadString(strings::kNoApproachForRunway), LoadString(strings::kError),
                       DocumentHost::Icon::kStop);
    }
    return false;
  }
  if (!p.IsValid() || trackMag == kNoAngle) return false;
  const double b = records_.TrackMagnetic(BearingDeg(p, runway_->threshold));
  // Track must be within 45 degrees of the runway heading, and the bearing to the threshold within
  // 89, which keeps the aircraft on the approach side. For heading 40, a track of 60 and a bearing
  // of 50 differ by 20 and 10 and pass; beyond the threshold the bearing swings to about 220, a
  // difference of 180, and guidance ends.
  const int d1 = AngleDifference(runway_->heading, trackMag);
  const int d2 = AngleDifference(runway_->heading, b);
  const double d = DistanceNm(p, runway_->threshold);
  return d1 >= -45 && d1 <= 45 && d2 >= -89 && d2 <= 89 && d > 0.0 && d <= kGuidanceRangeNm;
}

}  // namespace kestra
