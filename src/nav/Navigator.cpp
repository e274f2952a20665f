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

constexpr double kSlowKt = 3.0;
constexpr double kHandOverNm = 1.0;
constexpr double kObsLineRad = 0.01454441043328608;       // 50 nm
constexpr double kApproachLineRad = 0.005817764173314432;  // 20 nm
// 2^21 per degree, applied to radians.
constexpr double kVersionScale = 120157958.59741962;

// One wrapping term of the plan version; empty points still give a (fixed) term.
uint32_t VersionTerm(const GeoPoint& p) {
  return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(p.lat * kVersionScale))) +
         static_cast<uint32_t>(static_cast<int64_t>(std::trunc(p.lon * kVersionScale)));
}

}  // namespace

Navigator::Navigator(FixState& fix, Simulator& sim, PlanHolder& plans, RecordService& records, DocumentHost& host)
    : fix_(fix), sim_(sim), plans_(plans), records_(records), host_(host) {}

GeoPoint Navigator::CurrentPosition() const {
  if (editMode_) return editCursor_;
  return sim_.on ? sim_.position : fix_.GpsPosition();
}

double Navigator::GroundSpeed() const { return sim_.on ? sim_.speedKt : fix_.GroundSpeedKt(); }

double Navigator::CurrentTrack() const {
  if (editMode_) return records_.TrackMagnetic(360.0);
  return sim_.on ? sim_.trackMag : fix_.TrackMag();
}

int Navigator::Altitude() const {
  const int base = sim_.on ? sim_.altitudeFt : fix_.GpsAltitudeFt();
  if (base == kNoAltitude) return kNoAltitude;
  return altitudeCorrection_ == kNoAltCorrection ? base : base + altitudeCorrection_;
}

bool Navigator::IsNavigable() const { return sim_.on || editMode_ || fix_.FixQuality() != 0; }

double Navigator::DesiredTrackMag() const { return records_.TrackMagnetic(state.desiredTrackTrue); }

double Navigator::RadialFromActive() const {
  const GeoPoint p = CurrentPosition();
  if (!p.IsValid() || !state.activePos.IsValid()) return kNoAngle;
  return records_.TrackMagnetic(BearingDeg(state.activePos, p));
}

double Navigator::SignedCrossTrack() const {
  const double track = CurrentTrack(), dtk = DesiredTrackMag();
  if (track == kNoAngle || state.crossTrackNm == kNoDistance || dtk == kNoAngle) return kNoDistance;
  const int diff = AngleDifference(dtk, track);
  // Flying away from the course line reverses the sense of left and right.
  return diff > -91 && diff < 91 ? state.crossTrackNm : -state.crossTrackNm;
}

int Navigator::EteSeconds() const {
  const double gs = GroundSpeed();
  if (gs == kNoAngle || gs == 0.0 || state.distToActiveNm == kNoDistance) return -1;
  return RoundHalfAway(state.distToActiveNm / gs * 3600.0);
}

std::string Navigator::EtaText() const { return FormatEta(LocalTimeNow(), EteSeconds()); }

uint32_t Navigator::PlanVersion() const {
  std::lock_guard lock(plans_.planLock);
  uint32_t sum = 0;
  if (FlightPlan* plan = plans_.plan.get()) {
    for (size_t i = 0; i < plan->Count(); ++i) {
      const NavRecord* record = plan->GetRecord(plan->EntryAt(i));
      sum += VersionTerm(record ? record->position : GeoPoint());
    }
  }
  if (!editMode_ && !state.approachMode && state.activePos.IsValid())
    sum += VersionTerm(state.activePos) + VersionTerm(state.legStart);
  return sum;
}

double Navigator::RemainingRoute(std::vector<RouteRow>* rows) const {
  const double gs = GroundSpeed();
  if (gs == kNoAngle) return kNoDistance;
  auto ete = [gs](double d) { return gs > 0.0 ? RoundHalfAway(d / gs * 3600.0) : 86400; };
  std::lock_guard lock(plans_.planLock);
  FlightPlan* plan = plans_.plan.get();
  std::vector<size_t> order = plan ? plan->FlightOrder() : std::vector<size_t>();
  if (rows) {
    for (size_t index : order) {
      const PlanEntry& e = plan->EntryAt(index);
      if (e.state == PlanEntry::kAhead) break;
      rows->push_back({e.id, 1, 0.0, 0, kNoAltitude});
    }
  }
  double total = 0.0;
  if (!state.activeIdent.empty()) {
    const double d = state.distToActiveNm;
    if (d == kNoDistance) return kNoDistance;
    total = d;
    if (rows)
      rows->push_back({state.activeKey.empty() ? "r." + state.activeIdent : state.activeKey, 0, d, ete(d),
                       state.vnavTargetAlt});
  }
  GeoPoint from = state.activePos.IsValid() ? state.activePos : CurrentPosition();
  for (size_t index : order) {
    PlanEntry& e = plan->EntryAt(index);
    if (e.state != PlanEntry::kAhead || e.id == state.activeKey) continue;
    const NavRecord* record = plan->GetRecord(e);
    if (!record) continue;
    total += DistanceNm(from, record->position);
    from = record->position;
    if (rows) rows->push_back({e.id, 0, total, ete(total), e.altitude});
  }
  return total;
}

void Navigator::ComputeLeg(const GeoPoint& p) {
  const GeoPoint& a = state.legStart;
  const GeoPoint& b = state.activePos;
  state.bearingToActiveMag = records_.TrackMagnetic(BearingDeg(p, b));
  state.distToActiveNm = DistanceNm(p, b);
  double xtk = std::asin(std::sin(Course(a, b) - Course(a, p)) * std::sin(GreatCircleDistance(a.lat, a.lon, p.lat, p.lon))) *
               kNmPerRad;
  if (std::fabs(xtk) > state.distToActiveNm) xtk = std::copysign(state.distToActiveNm, xtk);
  // With an OBS course the leg starts beyond the waypoint: restore "positive = left".
  if (state.obsCourseMag != kNoAngle) xtk = -xtk;
  state.crossTrackNm = xtk;
  if (state.distToActiveNm != 0.0) state.courseDeviationDeg = std::asin(xtk / state.distToActiveNm) * kDegPerRad;
}

void Navigator::UpdateNavigation(bool tracking) {
  if (!editMode_) UpdateFlightPlanNav();
  {
    std::lock_guard lock(navLock_);
    if (sim_.on) sim_.DeadReckon([this](double m) { return records_.TrueFromMagnetic(m); });
    const GeoPoint& source = sim_.on ? sim_.position : fix_.GpsPosition();
    const GeoPoint now = CurrentPosition();
    if (!source.IsValid()) {
      state.ClearOutputs();
      sim_.speedKt = kNoAngle;
      sim_.trackMag = kNoAngle;
    } else {
      if (!state.legStart.IsValid())
        state.ClearOutputs();
      else
        ComputeLeg(now);
      const double gs = GroundSpeed();
      if (sim_.on && gs != kNoAngle && gs >= kSlowKt && sim_.prevPosition.IsValid() && now.IsValid())
        sim_.UpdateTrack(now, records_.TrackMagnetic(BearingDeg(sim_.prevPosition, now)), records_.TrackMagnetic(360.0));
    }
  }
  sim_.AutoSteer(state.bearingToActiveMag, CurrentTrack());

  const GeoPoint here = CurrentPosition();
  if (hooks_) {
    if (tracking && IsNavigable() && here.IsValid() && !editMode_) {
      const double track = sim_.on ? sim_.trackMag : fix_.TrackMag();
      std::unique_lock<std::mutex> lock;
      if (trackLock_) lock = std::unique_lock(*trackLock_);
      hooks_->AddTrackPoint(here, RoundHalfAway(GroundSpeed()), RoundHalfAway(track), Altitude());
    }
    hooks_->FlightLogStep();
  }

  if (!editMode_) {
    const double s = GroundSpeed(), t = CurrentTrack();
    if (s < kSlowKt) {
      // A standing aircraft keeps the last track it had while moving.
      if (heldTrack_ == kNoAngle) heldTrack_ = 360.0;
      if (sim_.on)
        sim_.trackMag = heldTrack_;
      else
        fix_.SetTrackMag(heldTrack_);
    } else if (t != kNoAngle) {
      heldTrack_ = t;
    }
  }
}

bool Navigator::UpdateProfile(FlightPlan& plan, const GeoPoint& p, const PlanEntry& active, const GeoPoint& activePos) {
  const int before = state.vnavAltAtActive;
  const AltitudeConstraint c = NextAltitudeConstraint(plan, p, active);
  const int altitude = Altitude();
  if (c.altitude != kNoAltitude && c.altitude == state.vnavTargetAlt && SamePlace(c.position, state.vnavTargetPos)) {
    state.vnavTargetDistNm = c.distanceNm;
    if (c.atActive)
      state.vnavAltAtActive = state.vnavTargetAlt;
    else if (altitude != kNoAltitude)
      state.vnavAltAtActive =
          static_cast<int>(std::trunc(std::tan(state.vnavPathAngle) * DistanceNm(p, activePos) * kFeetPerNm + altitude));
  } else {
    state.vnavTargetAlt = kNoAltitude;
    state.vnavAltAtActive = kNoAltitude;
    const double feet = c.distanceNm * kFeetPerNm;
    if (c.altitude != kNoAltitude && altitude != kNoAltitude && feet > 0.0) {
      const double slope = (c.altitude - altitude) / feet;
      state.vnavTargetAlt = c.altitude;
      state.vnavTargetPos = c.position;
      state.vnavTargetDistNm = c.distanceNm;
      state.vnavPathAngle = std::atan(slope);
      state.vnavAltAtActive = c.atActive ? c.altitude
                                         : static_cast<int>(std::trunc(DistanceNm(p, activePos) * kFeetPerNm * slope + altitude));
    }
  }
  return state.vnavAltAtActive != before;
}

void Navigator::UpdateFlightPlanNav() {
  const GeoPoint p = CurrentPosition();
  if (!p.IsValid()) return;
  std::unique_lock lock(plans_.planLock);
  FlightPlan* plan = plans_.plan.get();
  if (state.directToActive) {
    if (state.vnavTargetAlt != kNoAltitude && state.vnavTargetPos.IsValid())
      state.vnavTargetDistNm = DistanceNm(p, state.vnavTargetPos);
    // A direct-to hands over to the plan only near a plan waypoint flown without OBS.
    const bool handOver = plan && state.activePos.IsValid() && DistanceNm(p, state.activePos) <= kHandOverNm &&
                          !state.activeKey.empty() && plan->Find(state.activeKey) && state.obsCourseMag == kNoAngle;
    if (!handOver) return;
  }
  if (!plan) return;
  GeoPoint leg;
  PlanEntry* entry = FindActive(*plan, p, CurrentTrack(), leg, records_);
  const NavRecord* record = entry ? plan->GetRecord(*entry) : nullptr;
  if (!record) {
    ClearNavigation(false);
    return;
  }
  const std::string previousKey = state.activeKey;
  const bool keyChanged = previousKey != record->GetKey();
  if (keyChanged) {
    state.activeKey = record->GetKey();
    state.activeIdent = record->GetKey(true);
  }
  state.obsCourseMag = kNoAngle;
  state.directToActive = false;
  state.approachMode = false;
  if (leg.IsValid())
    state.legStart = leg;
  else if (!state.legStart.IsValid())
    state.legStart = p;
  const GeoPoint target = record->position;
  const bool profileChanged = UpdateProfile(*plan, p, *entry, target);
  state.activePos = target;
  state.desiredTrackTrue = BearingDeg(state.legStart, state.activePos);
  if (keyChanged || profileChanged) UpdateTitle(state.activeIdent, kNoAngle);
  lock.unlock();
  if (keyChanged && previousKey.rfind("a.", 0) == 0) CloseDiagram();
}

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
  std::unique_lock lock(plans_.planLock);
  const NavRecord* found = records_.LookupRecord(key);
  if (!found) return LoadString(strings::kNotFound);
  std::unique_ptr<NavRecord> record = found->Clone();
  const std::string recordKey = record->GetKey();
  if (FlightPlan* plan = plans_.plan.get(); plan && (plan->Find(recordKey) || plan->Find(key))) {
    plan->cursorId = plan->Find(recordKey) ? recordKey : std::string(key);
    plan->SetActiveById(recordKey);
  }
  const GeoPoint p = CurrentPosition();
  if (!p.IsValid()) return "No gps signal!";
  SetDirectTo(p, record->position, obs, recordKey, record->GetKey(true), altitude);
  state.directToRecord = std::move(record);
  return {};
}

void Navigator::SetDirectTo(const GeoPoint& from, const GeoPoint& target, double obsCourseMag, const std::string& key,
                            const std::string& ident, int altitude) {
  std::unique_lock lock(plans_.planLock);
  state.directToRecord.reset();
  state.obsLineEnd.Reset();
  state.obsCourseMag = obsCourseMag;
  state.activeKey = key;
  state.activeIdent = ident;
  state.approachMode = false;
  if (state.activeKey.empty()) {
    lock.unlock();
    ClearNavigation(true);
    return;
  }
  state.activePos = target;
  if (obsCourseMag == kNoAngle) {
    state.legStart = from;
    state.desiredTrackTrue = BearingDeg(from, target);
  } else {
    state.desiredTrackTrue = records_.TrueFromMagnetic(obsCourseMag);
    const double course = state.desiredTrackTrue * kRadPerDeg;
    state.legStart = DestinationPoint(target.lat, target.lon, kObsLineRad, course + 2 * kPi);
    state.obsLineEnd = DestinationPoint(target.lat, target.lon, kObsLineRad, course + kPi);
  }
  state.vnavTargetAlt = kNoAltitude;
  state.vnavAltAtActive = kNoAltitude;
  const int current = Altitude();
  const double distNm = DistanceNm(from, target);
  if (altitude != kNoAltitude && current != kNoAltitude && distNm * kFeetPerNm > 0.0) {
    state.vnavTargetAlt = state.vnavAltAtActive = altitude;
    state.vnavPathAngle = std::atan((altitude - current) / (distNm * kFeetPerNm));
    state.vnavTargetPos = target;
    state.vnavTargetDistNm = distNm;
  }
  UpdateTitle(state.activeIdent, obsCourseMag);
  state.directToActive = true;
}

void Navigator::SetApproach(const GeoPoint& threshold, double runwayHeadingMag, const std::string& ident) {
  std::lock_guard lock(plans_.planLock);
  state.obsCourseMag = kNoAngle;
  state.activeKey.clear();
  state.activeIdent = ident;
  state.approachMode = true;
  state.desiredTrackTrue = records_.TrueFromMagnetic(runwayHeadingMag);
  state.legStart = DestinationPoint(threshold.lat, threshold.lon, kApproachLineRad,
                                    PositiveModulo(state.desiredTrackTrue + 180.0, 360.0) * kRadPerDeg);
  state.activePos = threshold;
  UpdateTitle(ident, kNoAngle);
  state.directToActive = true;
}

void Navigator::ClearNavigation(bool recompute) {
  {
    std::lock_guard lock(plans_.planLock);
    state.obsCourseMag = kNoAngle;
    state.activePos.Reset();
    state.legStart.Reset();
    state.obsLineEnd.Reset();
    state.desiredTrackTrue = kNoAngle;
    state.activeKey.clear();
    state.activeIdent.clear();
    state.vnavTargetAlt = kNoAltitude;
    state.vnavAltAtActive = kNoAltitude;
    state.directToActive = false;
    state.approachMode = false;
    if (plans_.plan) plans_.plan->cursorId.clear();
  }
  CloseDiagram();
  host_.SetDocumentTitle("");
  if (recompute) UpdateFlightPlanNav();
}

void Navigator::StepActive(int direction) {
  if (editMode_ || !state.activePos.IsValid()) return;
  std::lock_guard lock(plans_.planLock);
  if (plans_.plan && plans_.plan->SetActiveByPosition(direction, state.activePos)) {
    state.directToActive = false;
    state.legStart.Reset();
    UpdateFlightPlanNav();
  }
}

void Navigator::UpdateTitle(const std::string& ident, double obs) {
  std::string title = ident;
  if (obs != kNoAngle) {
    char text[16];
    std::snprintf(text, sizeof text, ".%03d", RoundHalfAway(obs));
    title += text;
  }
  if (state.vnavAltAtActive != kNoAltitude) title += AltitudeSuffix(state.vnavAltAtActive);
  host_.SetDocumentTitle(title);
}

void Navigator::ResetNavigation() {
  std::lock_guard lock(plans_.planLock);
  state.Reset();
  sim_.ResetMotion();
}

void Navigator::MoveEditCursor(double dx, double dy) {
  const double a = std::atan2(dy, dx) * kDegPerRad;
  // The cursor moves against the picture.
  const int b = (RoundHalfAway(PositiveModulo(90.0 - a, 360.0)) + 180) % 360;
  double t = CurrentTrack();
  if (t == kNoAngle) t = 0.0;
  const double course = records_.TrueFromMagnetic(PositiveModulo(t + b, 360.0)) * kRadPerDeg;
  editCursor_ = DestinationPoint(editCentre_.lat, editCentre_.lon, std::sqrt(dx * dx + dy * dy), course);
}

void Navigator::CloseDiagram() {
  if (closeDiagram_)
    closeDiagram_();
  else
    host_.CloseAirportDiagram();
}

}  // namespace kestra
