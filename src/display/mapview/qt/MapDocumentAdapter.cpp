/*
 * Answers the map engine's questions from the document: leg lines, records, selection, approach
 * course and recorded track. Refresh copies the selection, plan keys and approach runway into
 * members under copyLock_, and the matching getters read only those copies, so it has to run
 * before a drawing relies on them. Record and airport look-ups go to the document and its database
 * under lookupLock_ instead. Two atomic flags link StartFrame, TrackPointsSince and
 * TakeTrackReplaced.
 */
#include "display/mapview/qt/MapDocumentAdapter.h"

#include <algorithm>
#include <cmath>

#include "navdb/NavDatabase.h"

namespace kestra {

namespace {

// A leg is drawn as straight pieces this long at most: short enough that a long leg bends
// like the great circle it is, few enough to stay cheap.
constexpr double kLegStepNm = 10.0;
constexpr int kMaxLegPieces = 256;

}  // namespace

std::vector<float> MapDocumentAdapter::GreatCirclePolyline(const GeoPoint& from, const GeoPoint& to, double stepNm) {
  std::vector<float> out;
  if (!from.IsValid() || !to.IsValid()) return out;
  const double nm = DistanceNm(from, to);
  // A 95 nm leg at a 10 nm step gives 10 pieces, so 11 points and 22 floats. Coincident points
  // give 0, raised to 1; beyond 2560 nm at that step the cap makes the pieces longer.
  int pieces = stepNm > 0 ? static_cast<int>(std::ceil(nm / stepNm)) : 1;
  pieces = std::clamp(pieces, 1, kMaxLegPieces);
  const double course = InitialCourse(from.lat, from.lon, to.lat, to.lon);
  const double angle = nm / kNmPerRad;
  out.reserve(2 * (pieces + 1));
  out.push_back(static_cast<float>(from.lon));
  out.push_back(static_cast<float>(from.lat));
  for (int i = 1; i < pieces; ++i) {
    GeoPoint p = DestinationPoint(from.lat, from.lon, angle * i / pieces, course);
    out.push_back(static_cast<float>(p.lon));
    out.push_back(static_cast<float>(p.lat));
  }
  // The end is stored as given, not computed, so consecutive legs meet exactly at their shared
  // waypoint.
  out.push_back(static_cast<float>(to.lon));
  out.push_back(static_cast<float>(to.lat));
  return out;
}

// Legs without a valid position are skipped and their neighbours joined directly: A, invalid, C
// gives one line from A to C. Fewer than two valid points give no lines.
std::vector<std::vector<float>> MapDocumentAdapter::LegPolylines() const {
  std::vector<GeoPoint> points;
  for (const PlanLeg& leg : doc_.PlanLegs())
    if (leg.position.IsValid()) points.push_back(leg.position);
  std::vector<std::vector<float>> legs;
  for (size_t i = 1; i < points.size(); ++i) legs.push_back(GreatCirclePolyline(points[i - 1], points[i], kLegStepNm));
  return legs;
}

GeoPoint MapDocumentAdapter::LegStart() const { return doc_.Leg().legStart; }

GeoPoint MapDocumentAdapter::ObsLineEnd() const { return doc_.Leg().obsLineEnd; }

GeoPoint MapDocumentAdapter::ActivePosition() const { return doc_.Leg().ActiveWaypoint(); }

std::unique_ptr<NavRecord> MapDocumentAdapter::LookupRecord(const std::string& key) const {
  MutexLock lock(lookupLock_);
  return doc_.CopyOfRecord(key);
}

std::unique_ptr<AirportDetails> MapDocumentAdapter::AirportDetailsFor(const std::string& airportId) const {
  MutexLock lock(lookupLock_);
  NavDatabase* database = doc_.Database();
  return database ? database->FindAirportDetails(airportId, false) : nullptr;
}

char MapDocumentAdapter::IcaoLetter() const {
  NavDatabase* database = doc_.Database();
  return database ? database->GetIcaoLetter() : 'K';
}

void MapDocumentAdapter::Refresh(bool approachActive) {
  // In edit mode the plan's cursor is the selection, else the waypoint flown to.
  std::string key = doc_.EditMode()
                        ? doc_.ReadPlan([](const FlightPlan* plan) { return plan ? plan->cursorId : std::string(); })
                        : doc_.Leg().activeKey;
  const ApproachRunway* runway = doc_.Approach().Runway();
  // Read before the keys: if the plan changes in between, the older version is stored and the next
  // Refresh copies again.
  const uint32_t version = doc_.PlanVersion();
  std::set<std::string, std::less<>> keys;
  // The flag forces the first copy even when the plan's version equals the initial 0.
  const bool planChanged = !planKeysTaken_ || version != planKeysVersion_;
  if (planChanged)
    for (const PlanLeg& leg : doc_.PlanLegs()) keys.insert(leg.key);
  // Taken only after the document has been read. Holding it while waiting for the plan lock could
  // deadlock with IsInPlan, which waits here under the database's lock.
  MutexLock lock(copyLock_);
  if (planChanged) {
    planKeys_ = std::move(keys);
    planKeysVersion_ = version;
    planKeysTaken_ = true;
  }
  selectedKey_ = std::move(key);
  // Set whenever there is a runway, even if the course line is not shown; without one it is a
  // default point.
  approachEnd_ = runway ? runway->threshold : GeoPoint();
  approachShown_ = approachActive && runway && runway->hasExtension;
  if (approachShown_) {
    approachFrom_ = runway->centreLinePoint;
    approachTo_ = runway->threshold;
  }
}

bool MapDocumentAdapter::IsInPlan(const std::string& key) const {
  MutexLock lock(copyLock_);
  return planKeys_.count(key) != 0;
}

std::string MapDocumentAdapter::SelectedKey() const {
  MutexLock lock(copyLock_);
  return selectedKey_;
}

bool MapDocumentAdapter::ApproachCourse(GeoPoint& from, GeoPoint& to) const {
  MutexLock lock(copyLock_);
  if (!approachShown_) return false;
  from = approachFrom_;
  to = approachTo_;
  return true;
}

GeoPoint MapDocumentAdapter::ApproachRunwayEnd() const {
  MutexLock lock(copyLock_);
  return approachEnd_;
}

std::vector<GeoPoint> MapDocumentAdapter::TrackPointsSince() {
  std::vector<GeoPoint> points;
  // The exchange uses up the restart request, so one call gets the whole track. The replaced flag
  // then stays set until TakeTrackReplaced collects it.
  if (doc_.TrackPointsSince(points, restart_.exchange(false))) trackReplaced_.store(true);
  return points;
}

}  // namespace kestra
