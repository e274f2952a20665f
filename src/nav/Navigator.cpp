/*
 * Works out where the aircraft is heading and how far off course it is. UpdateNavigation is the
 * periodic step: it picks the active leg from the flight plan, moves the simulator, computes
 * distance, bearing and cross-track, then steers the simulator and feeds the recording hooks.
 * Direct-to and approach commands set the leg themselves and hold it against the plan through
 * directToActive. The leg is guarded by the plan lock and the outputs by navLock_; code that needs
 * both takes the plan lock first. The plan lock is also taken again by methods called while it is
 * held, so it has to be re-entrant.
 */
#include "nav/Navigator.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/Numbers.h"
#include "core/StringTable.h"
#include "gps/FixState.h"
#include "nav/EtaText.h"
#include "nav/NavigationHooks.h"
#include "nav/PlanSequencer.h"
#include "nav/RouteText.h"
#include "platform/LocalTime.h"

namespace kestra {

namespace {

// Below this speed the track is no longer derived from movement, and the last moving track is held
// instead.
constexpr double kSlowKt = 3.0;
constexpr double kHandOverNm = 1.0;
constexpr double kObsLineRad = 0.01454441043328608;       // 50 nm
constexpr double kApproachLineRad = 0.005817764173314432;  // 20 nm
// 2^21 per degree, applied to radians.
constexpr double kVersionScale = 120157958.59741962;

// One wrapping term of the plan version; empty points still give a (fixed) term.
uint32_t VersionTerm(const GeoPoint& p) {
  // The cast goes through int64_t because converting a negative double straight to an unsigned
  // type is undefined; from int64_t it wraps modulo 2^32.
  return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(p.lat * kVersionScale))) +
         static_cast<uint32_t>(static_cast<int64_t>(std::trunc(p.lon * kVersionScale)));
}

}  // namespace

Navigator::Navigator(FixState& fix, Simulator& sim, PlanHolder& plans, RecordService& records, DocumentHost& host)
    : fix_(fix), sim_(sim), plans_(plans), records_(records), host_(host) {}

ActiveLeg Navigator::Leg() const {
  MutexLock lock(plans_.planLock);
  return leg_;
}

NavigationOutputs Navigator::Outputs() const {
  MutexLock lock(navLock_);
  return out_;
}

// The two halves are copied one after the other, so a step running in between can leave them from
// different moments.
NavigationState Navigator::State() const {
  NavigationState state;
  static_cast<ActiveLeg&>(state) = Leg();
  static_cast<NavigationOutputs&>(state) = Outputs();
  return state;
}

// The edit cursor outranks the simulator, which outranks the GPS. The ...Now methods take no lock
// themselves, so they can be used where navLock_ is already held.
GeoPoint Navigator::PositionNow() const {
  if (editMode_) return editCursor_;
  return sim_.on ? sim_.position : fix_.GpsPosition();
}

double Navigator::SpeedNow() const { return sim_.on ? sim_.speedKt : fix_.GroundSpeedKt(); }

double Navigator::TrackNow() const {
  if (editMode_) return records_.TrackMagnetic(360.0);
  return sim_.on ? sim_.trackMag : fix_.TrackMag();
}

int Navigator::AltitudeNow() const {
  const int base = sim_.on ? sim_.altitudeFt : fix_.GpsAltitudeFt();
  // Tested before the correction is added, or the "no altitude" value would turn into a plausible
  // number.
  if (base == kNoAltitude) return kNoAltitude;
  return altitudeCorrection_ == kNoAltCorrection ? base : base + altitudeCorrection_;
}

GeoPoint Navigator::CurrentPosition() const {
  MutexLock lock(navLock_);
  return PositionNow();
}

double Navigator::GroundSpeed() const {
  MutexLock lock(navLock_);
  return SpeedNow();
}

double Navigator::CurrentTrack() const {
  MutexLock lock(navLock_);
  return TrackNow();
}

int Navigator::Altitude() const {
  MutexLock lock(navLock_);
  return AltitudeNow();
}

bool Navigator::IsNavigable() const { return sim_.on || editMode_ || fix_.FixQuality() != 0; }

void Navigator::PlaceSimulator(const GeoPoint& position) {
  MutexLock lock(navLock_);
  sim_.position = position;
}

void Navigator::SwitchSimulator(bool on, const GeoPoint& start, int altitudeFt) {
  MutexLock lock(navLock_);
  sim_.on = on;
  // The heading is dropped when switching either way, so one from an earlier simulator run does
  // not carry over.
  sim_.headingMag = Simulator::kNoHeading;
  if (!on) return;
  sim_.position = start;
  if (altitudeFt != kNoAltitude) sim_.altitudeFt = altitudeFt;
  sim_.Start(start);
}

double Navigator::DesiredTrackMag() const { return records_.TrackMagnetic(Leg().desiredTrackTrue); }

double Navigator::RadialFromActive() const {
  const GeoPoint p = CurrentPosition();
  const GeoPoint active = Leg().activePos;
  if (!p.IsValid() || !active.IsValid()) return kNoAngle;
  // The bearing runs from the waypoint to the aircraft, the reverse of bearingToActiveMag.
  return records_.TrackMagnetic(BearingDeg(active, p));
}

// Gives the cross-track error as seen in the direction of flight. With a desired track of 090 and
// a track of 270 the difference is 180, so 0.5 becomes -0.5; up to 90 degrees either way the sign
// stays.
double Navigator::SignedCrossTrack(const ActiveLeg& leg, const NavigationOutputs& out) const {
  const double track = CurrentTrack(), dtk = records_.TrackMagnetic(leg.desiredTrackTrue);
  if (track == kNoAngle || out.crossTrackNm == kNoDistance || dtk == kNoAngle) return kNoDistance;
  const int diff = AngleDifference(dtk, track);
  // Flying away from the course line reverses the sense of left and right.
  return diff > -91 && diff < 91 ? out.crossTrackNm : -out.crossTrackNm;
}

double Navigator::SignedCrossTrack() const { return SignedCrossTrack(Leg(), Outputs()); }

// Returns -1 when speed or distance is unknown or the aircraft stands still. At 120 kt with 30 nm
// to go the result is 900.
int Navigator::EteSeconds() const {
  const double gs = GroundSpeed();
  const double distance = DistanceToActive();
  if (gs == kNoAngle || gs == 0.0 || distance == kNoDistance) return -1;
  return RoundHalfAway(distance / gs * 3600.0);
}

std::string Navigator::EtaText() const { return FormatEta(LocalTimeNow(), EteSeconds()); }

// Adds up the quantised positions of the plan entries and the active leg into one number that
// callers can compare. GetRecord may resolve and store a record on the way, so the plan lock is
// needed although the method is const.
uint32_t Navigator::PlanVersion() const {
  MutexLock lock(plans_.planLock);
  uint32_t sum = 0;
  if (FlightPlan* plan = plans_.plan.get()) {
    for (size_t i = 0; i < plan->Count(); ++i) {
      const NavRecord* record = plan->GetRecord(plan->EntryAt(i));
      sum += VersionTerm(record ? record->position : GeoPoint());
    }
  }
  // The leg counts only outside edit and approach mode; in those modes the number rests on the
  // plan entries alone.
  if (!editMode_ && !leg_.approachMode && leg_.activePos.IsValid())
    sum += VersionTerm(leg_.activePos) + VersionTerm(leg_.legStart);
  return sum;
}

// Totals the distance along the active leg and the entries still ahead, optionally filling one row
// per waypoint. Distances and times in the rows are cumulative: with the active waypoint 10 nm
// away and the next 25 nm beyond it, the rows show 10 and 35 nm, or 300 and 1050 seconds at 120
// kt.
double Navigator::RemainingRoute(std::vector<RouteRow>* rows) const {
  const double gs = GroundSpeed();
  if (gs == kNoAngle) return kNoDistance;
  // Zero speed would divide by zero, so it yields a full day of 86400 seconds instead.
  auto ete = [gs](double d) { return gs > 0.0 ? RoundHalfAway(d / gs * 3600.0) : 86400; };
  MutexLock lock(plans_.planLock);
  FlightPlan* plan = plans_.plan.get();
  std::vector<size_t> order = plan ? plan->FlightOrder() : std::vector<size_t>();
  if (rows) {
    for (size_t index : order) {
      const PlanEntry& e = plan->EntryAt(index);
      // Collects the leading entries already passed or skipped and stops at the first one still
      // ahead.
      if (e.state == PlanEntry::kAhead) break;
      rows->push_back({e.id, 1, 0.0, 0, kNoAltitude});
    }
  }
  double total = 0.0;
  if (!leg_.activeIdent.empty()) {
    const double d = DistanceToActive();
    if (d == kNoDistance) return kNoDistance;
    total = d;
    if (rows)
      rows->push_back({leg_.activeKey.empty() ? "r." + leg_.activeIdent : leg_.activeKey, 0, d, ete(d),
                       leg_.vnavTargetAlt});
  }
  // Without an active waypoint the route is measured from the aircraft itself.
  GeoPoint from = leg_.activePos.IsValid() ? leg_.activePos : CurrentPosition();
  for (size_t index : order) {
    PlanEntry& e = plan->EntryAt(index);
    // The active waypoint already has its row and distance from above; counting it here would add
    // it twice.
    if (e.state != PlanEntry::kAhead || e.id == leg_.activeKey) continue;
    const NavRecord* record = plan->GetRecord(e);
    // An entry without a record is left out, and the next distance runs straight from the last
    // known point.
    if (!record) continue;
    total += DistanceNm(from, record->position);
    from = record->position;
    if (rows) rows->push_back({e.id, 0, total, ete(total), e.altitude});
  }
  return total;
}

// Fills the outputs for position p against the active leg. The caller holds both locks, since this
// reads leg_ and writes out_.
void Navigator::ComputeLeg(const GeoPoint& p) {
  const GeoPoint& a = leg_.legStart;
  const GeoPoint& b = leg_.activePos;
  out_.bearingToActiveMag = records_.TrackMagnetic(BearingDeg(p, b));
  out_.distToActiveNm = DistanceNm(p, b);
  // Spherical cross-track formula: the angle at the leg start between the course line and the
  // aircraft, combined with the distance flown from that start. At 30 nm out and 2 degrees off,
  // the result is about 1.05 nm.
  double xtk = std::asin(std::sin(Course(a, b) - Course(a, p)) * std::sin(GreatCircleDistance(a.lat, a.lon, p.lat, p.lon))) *
               kNmPerRad;
  // The error is capped at the distance to the waypoint, which keeps the ratio for the deviation
  // within -1 to 1; outside that range asin returns NaN.
  if (std::fabs(xtk) > out_.distToActiveNm) xtk = std::copysign(out_.distToActiveNm, xtk);
  // With an OBS course the leg starts beyond the waypoint: restore "positive = left".
  if (leg_.obsCourseMag != kNoAngle) xtk = -xtk;
  out_.crossTrackNm = xtk;
  // An error of 1 nm at 2 nm from the waypoint gives 30 degrees. At distance zero the previous
  // deviation stays.
  if (out_.distToActiveNm != 0.0) out_.courseDeviationDeg = std::asin(xtk / out_.distToActiveNm) * kDegPerRad;
}

void Navigator::UpdateNavigation(bool tracking) {
  // Runs before the outputs are computed, so that a waypoint change in this step is already
  // reflected in them.
  if (!editMode_) UpdateFlightPlanNav();
  double bearing = kNoAngle;
  {
    // The leg is read with the outputs: the plan lock first, as everywhere.
    MutexLock planLock(plans_.planLock);
    MutexLock lock(navLock_);
    if (sim_.on) sim_.DeadReckon([this](double m) { return records_.TrueFromMagnetic(m); });
    // The validity check uses the real source rather than the edit cursor, so losing the GPS
    // signal blanks the outputs even while editing.
    const GeoPoint& source = sim_.on ? sim_.position : fix_.GpsPosition();
    const GeoPoint now = PositionNow();
    if (!source.IsValid()) {
      out_ = NavigationOutputs();
      sim_.speedKt = kNoAngle;
      sim_.trackMag = kNoAngle;
    } else {
      if (!leg_.legStart.IsValid())
        out_ = NavigationOutputs();
      else
        ComputeLeg(now);
      const double gs = SpeedNow();
      // The simulator's track comes from its last two positions, and at very low speed these lie
      // too close together for a usable bearing.
      if (sim_.on && gs != kNoAngle && gs >= kSlowKt && sim_.prevPosition.IsValid() && now.IsValid())
        sim_.UpdateTrack(now, records_.TrackMagnetic(BearingDeg(sim_.prevPosition, now)), records_.TrackMagnetic(360.0));
    }
    bearing = out_.bearingToActiveMag;
  }
  sim_.AutoSteer(bearing, TrackNow());

  const GeoPoint here = PositionNow();
  if (hooks_) {
    // In edit mode `here` is the cursor, which must not end up in the recorded track.
    if (tracking && IsNavigable() && here.IsValid() && !editMode_) {
      const double track = sim_.on ? sim_.trackMag : fix_.TrackMag();
      hooks_->AddTrackPoint(here, RoundHalfAway(SpeedNow()), RoundHalfAway(track), AltitudeNow());
    }
    // Runs in each step that has hooks, whether or not a track point was added.
    hooks_->FlightLogStep();
  }

  // Skipped in edit mode, where TrackNow does not report the aircraft's own track and would spoil
  // the held value.
  if (!editMode_) {
    const double s = SpeedNow(), t = TrackNow();
    if (s < kSlowKt) {
      // A standing aircraft keeps the last track it had while moving.
      if (heldTrack_ == kNoAngle) heldTrack_ = 360.0;
      MutexLock lock(navLock_);
      if (sim_.on)
        sim_.trackMag = heldTrack_;
      else
        fix_.SetTrackMag(heldTrack_);
    } else if (t != kNoAngle) {
      heldTrack_ = t;
    }
  }
}

// Keeps the descent or climb path toward the next altitude constraint and returns true when the
// altitude expected at the active waypoint changed, which tells the caller to renew the title.
bool Navigator::UpdateProfile(FlightPlan& plan, const GeoPoint& p, const PlanEntry& active, const GeoPoint& activePos) {
  const int before = leg_.vnavAltAtActive;
  const AltitudeConstraint c = NextAltitudeConstraint(plan, p, active);
  const int altitude = AltitudeNow();
  // While the constraint stays the same, the path angle from its first sighting is kept and the
  // altitude at the waypoint is projected along it from the present altitude.
  if (c.altitude != kNoAltitude && c.altitude == leg_.vnavTargetAlt && SamePlace(c.position, leg_.vnavTargetPos)) {
    leg_.vnavTargetDistNm = c.distanceNm;
    if (c.atActive)
      leg_.vnavAltAtActive = leg_.vnavTargetAlt;
    else if (altitude != kNoAltitude)
      leg_.vnavAltAtActive =
          static_cast<int>(std::trunc(std::tan(leg_.vnavPathAngle) * DistanceNm(p, activePos) * kFeetPerNm + altitude));
  } else {
    // Cleared first, so that a missing constraint, an unknown altitude or a zero distance leaves
    // no target behind.
    leg_.vnavTargetAlt = kNoAltitude;
    leg_.vnavAltAtActive = kNoAltitude;
    const double feet = c.distanceNm * kFeetPerNm;
    if (c.altitude != kNoAltitude && altitude != kNoAltitude && feet > 0.0) {
      // From 10000 ft to a constraint of 4000 ft 20 nm away, a waypoint 5 nm ahead lies a quarter
      // of the way along and is expected at about 8500 ft.
      const double slope = (c.altitude - altitude) / feet;
      leg_.vnavTargetAlt = c.altitude;
      leg_.vnavTargetPos = c.position;
      leg_.vnavTargetDistNm = c.distanceNm;
      leg_.vnavPathAngle = std::atan(slope);
      leg_.vnavAltAtActive = c.atActive ? c.altitude
                                         : static_cast<int>(std::trunc(DistanceNm(p, activePos) * kFeetPerNm * slope + altitude));
    }
  }
  return leg_.vnavAltAtActive != before;
}

// Chooses the active waypoint from the plan and rebuilds the leg toward it. Without a valid
// position the present leg is left untouched.
void Navigator::UpdateFlightPlanNav() {
  const GeoPoint p = PositionNow();
  if (!p.IsValid()) return;
  MutexLock lock(plans_.planLock);
  FlightPlan* plan = plans_.plan.get();
  if (leg_.directToActive) {
    if (leg_.vnavTargetAlt != kNoAltitude && leg_.vnavTargetPos.IsValid())
      leg_.vnavTargetDistNm = DistanceNm(p, leg_.vnavTargetPos);
    // A direct-to hands over to the plan only near a plan waypoint flown without OBS.
    const bool handOver = plan && leg_.activePos.IsValid() && DistanceNm(p, leg_.activePos) <= kHandOverNm &&
                          !leg_.activeKey.empty() && plan->Find(leg_.activeKey) && leg_.obsCourseMag == kNoAngle;
    // An approach has an empty activeKey and so does not hand over here; it lasts until another
    // command replaces or clears it.
    if (!handOver) return;
  }
  if (!plan) return;
  GeoPoint leg;
  PlanEntry* entry = FindActive(*plan, p, TrackNow(), leg, records_);
  const NavRecord* record = entry ? plan->GetRecord(*entry) : nullptr;
  if (!record) {
    // Passing false matters: with true, ClearNavigation would call straight back into this method.
    ClearNavigation(false);
    return;
  }
  const std::string previousKey = leg_.activeKey;
  const bool keyChanged = previousKey != record->GetKey();
  if (keyChanged) {
    leg_.activeKey = record->GetKey();
    leg_.activeIdent = record->GetKey(true);
  }
  leg_.obsCourseMag = kNoAngle;
  leg_.directToActive = false;
  leg_.approachMode = false;
  // Prefers the start that FindActive supplies, then the one already set, and falls back to the
  // present position.
  if (leg.IsValid())
    leg_.legStart = leg;
  else if (!leg_.legStart.IsValid())
    leg_.legStart = p;
  const GeoPoint target = record->position;
  // The profile works on the new target, which is passed in because leg_.activePos still holds the
  // old one.
  const bool profileChanged = UpdateProfile(*plan, p, *entry, target);
  leg_.activePos = target;
  leg_.desiredTrackTrue = BearingDeg(leg_.legStart, leg_.activePos);
  if (keyChanged || profileChanged) UpdateTitle(leg_.activeIdent, kNoAngle);
  // This hold on the plan lock is released before CloseDiagram calls out to other code.
  lock.Unlock();
  if (keyChanged && previousKey.rfind("a.", 0) == 0) CloseDiagram();
}

// Returns an error text, or an empty string on success. The course text is checked before the key
// is looked at, so an invalid course changes nothing; an empty key cancels the direct-to and
// returns to the plan.
std::string Navigator::DirectTo(std::string_view key, std::string_view obsText, int altitude) {
  double obs = kNoAngle;
  if (!obsText.empty()) {
    int value = 0;
    if (!TryParseInt(obsText, value) || value < 0 || value > 360) return LoadString(strings::kInvalidObs);
    obs = value;
  }
  if (key.empty()) {
    ClearNavigation(true);
    return {};
  }
  MutexLock lock(plans_.planLock);
  const NavRecord* found = records_.LookupRecord(key);
  if (!found) return LoadString(strings::kNotFound);
  std::unique_ptr<NavRecord> record = found->Clone();
  const std::string recordKey = record->GetKey();
  if (FlightPlan* plan = plans_.plan.get(); plan && (plan->Find(recordKey) || plan->Find(key))) {
    plan->cursorId = plan->Find(recordKey) ? recordKey : std::string(key);
    plan->SetActiveById(recordKey);
  }
  const GeoPoint p = PositionNow();
  if (!p.IsValid()) return LoadString(strings::kNoGpsSignal);
  SetDirectTo(p, record->position, obs, recordKey, record->GetKey(true), altitude);
  // Stored after SetDirectTo, which resets directToRecord_ and would discard it.
  directToRecord_ = std::move(record);
  return {};
}

// Makes `target` the active waypoint, flown straight from `from` or along an OBS course, with an
// optional altitude to reach there.
void Navigator::SetDirectTo(const GeoPoint& from, const GeoPoint& target, double obsCourseMag, const std::string& key,
                            const std::string& ident, int altitude) {
  MutexLock lock(plans_.planLock);
  directToRecord_.reset();
  leg_.obsLineEnd.Reset();
  leg_.obsCourseMag = obsCourseMag;
  leg_.activeKey = key;
  leg_.activeIdent = ident;
  leg_.approachMode = false;
  if (leg_.activeKey.empty()) {
    lock.Unlock();
    ClearNavigation(true);
    return;
  }
  leg_.activePos = target;
  if (obsCourseMag == kNoAngle) {
    leg_.legStart = from;
    leg_.desiredTrackTrue = BearingDeg(from, target);
  } else {
    leg_.desiredTrackTrue = records_.TrueFromMagnetic(obsCourseMag);
    const double course = leg_.desiredTrackTrue * kRadPerDeg;
    // Adding a full turn leaves the direction unchanged, so this point lies beyond the waypoint
    // and the one with half a turn before it. For a true course of 090 they are 50 nm east and 50
    // nm west.
    leg_.legStart = DestinationPoint(target.lat, target.lon, kObsLineRad, course + 2 * kPi);
    leg_.obsLineEnd = DestinationPoint(target.lat, target.lon, kObsLineRad, course + kPi);
  }
  leg_.vnavTargetAlt = kNoAltitude;
  leg_.vnavAltAtActive = kNoAltitude;
  const int current = AltitudeNow();
  const double distNm = DistanceNm(from, target);
  // A path needs both altitudes and some distance to spread the difference over.
  if (altitude != kNoAltitude && current != kNoAltitude && distNm * kFeetPerNm > 0.0) {
    leg_.vnavTargetAlt = leg_.vnavAltAtActive = altitude;
    leg_.vnavPathAngle = std::atan((altitude - current) / (distNm * kFeetPerNm));
    leg_.vnavTargetPos = target;
    leg_.vnavTargetDistNm = distNm;
  }
  // Comes after the profile because the title includes the altitude at the waypoint.
  UpdateTitle(leg_.activeIdent, obsCourseMag);
  leg_.directToActive = true;
}

// Lays a 20 nm line to the threshold along the runway heading. For a true heading of 270 it starts
// 20 nm out in direction 090.
void Navigator::SetApproach(const GeoPoint& threshold, double runwayHeadingMag, const std::string& ident) {
  MutexLock lock(plans_.planLock);
  leg_.obsCourseMag = kNoAngle;
  leg_.activeKey.clear();
  leg_.activeIdent = ident;
  leg_.approachMode = true;
  leg_.desiredTrackTrue = records_.TrueFromMagnetic(runwayHeadingMag);
  leg_.legStart = DestinationPoint(threshold.lat, threshold.lon, kApproachLineRad,
                                    PositiveModulo(leg_.desiredTrackTrue + 180.0, 360.0) * kRadPerDeg);
  leg_.activePos = threshold;
  UpdateTitle(ident, kNoAngle);
  leg_.directToActive = true;
}

// Drops the active leg and the plan cursor. With `recompute` the plan may choose a new active
// waypoint at once.
void Navigator::ClearNavigation(bool recompute) {
  {
    MutexLock lock(plans_.planLock);
    leg_.obsCourseMag = kNoAngle;
    leg_.activePos.Reset();
    leg_.legStart.Reset();
    leg_.obsLineEnd.Reset();
    leg_.desiredTrackTrue = kNoAngle;
    leg_.activeKey.clear();
    leg_.activeIdent.clear();
    leg_.vnavTargetAlt = kNoAltitude;
    leg_.vnavAltAtActive = kNoAltitude;
    leg_.directToActive = false;
    leg_.approachMode = false;
    if (plans_.plan) plans_.plan->cursorId.clear();
  }
  // The diagram and title calls go out after the block above has given up its lock.
  CloseDiagram();
  host_.SetDocumentTitle("");
  if (recompute) UpdateFlightPlanNav();
}

void Navigator::StepActive(int direction) {
  if (editMode_) return;
  MutexLock lock(plans_.planLock);
  if (!leg_.activePos.IsValid()) return;
  if (plans_.plan && plans_.plan->SetActiveByPosition(direction, leg_.activePos)) {
    // Left set, it would make UpdateFlightPlanNav return before looking at the newly chosen entry.
    leg_.directToActive = false;
    // The old start belongs to the previous waypoint, and UpdateFlightPlanNav would otherwise keep
    // it when FindActive supplies none.
    leg_.legStart.Reset();
    UpdateFlightPlanNav();
  }
}

// The lock covers fetching the pointer, not its use: it dangles once SetDirectTo or
// ReplaceDirectToRecord swaps the record.
const NavRecord* Navigator::DirectToRecord() const {
  MutexLock lock(plans_.planLock);
  return directToRecord_.get();
}

void Navigator::ReplaceDirectToRecord(std::unique_ptr<NavRecord> record) {
  MutexLock lock(plans_.planLock);
  directToRecord_ = std::move(record);
}

// Identifier "ABC" with a course of 90 becomes "ABC.090", followed by the altitude suffix when one
// is known.
void Navigator::UpdateTitle(const std::string& ident, double obs) {
  MutexLock lock(plans_.planLock);  // usually held already: the title shows the active leg
  std::string title = ident;
  if (obs != kNoAngle) {
    char text[16];
    std::snprintf(text, sizeof text, ".%03d", RoundHalfAway(obs));
    title += text;
  }
  if (leg_.vnavAltAtActive != kNoAltitude) title += AltitudeSuffix(leg_.vnavAltAtActive);
  host_.SetDocumentTitle(title);
}

void Navigator::ResetNavigation() {
  {
    // The two locks are held one after the other here, not nested.
    MutexLock lock(plans_.planLock);
    leg_ = ActiveLeg();
  }
  MutexLock lock(navLock_);
  out_ = NavigationOutputs();
  sim_.ResetMotion();
}

// Places the cursor at an offset from editCentre_, not from its last place, so repeated calls do
// not add up. The offset's length is used as an angular distance, so dx and dy are in radians.
void Navigator::MoveEditCursor(double dx, double dy) {
  const double a = std::atan2(dy, dx) * kDegPerRad;
  // The cursor moves against the picture.
  const int b = (RoundHalfAway(PositiveModulo(90.0 - a, 360.0)) + 180) % 360;
  double t = TrackNow();
  if (t == kNoAngle) t = 0.0;
  const double course = records_.TrueFromMagnetic(PositiveModulo(t + b, 360.0)) * kRadPerDeg;
  editCursor_ = DestinationPoint(editCentre_.lat, editCentre_.lon, std::sqrt(dx * dx + dy * dy), course);
}

void Navigator::CloseDiagram() {
  // A callback, when set, takes the place of the host's own closing call.
  if (closeDiagram_)
    closeDiagram_();
  else
    host_.CloseAirportDiagram();
}

}  // namespace kestra
