/*
 * Keeps the latest report of each aircraft heard and turns them into a picture around the ownship.
 * Apply() stores a traffic report under its id with the time it was heard, or remembers the
 * ownship report and takes that id out of the table. Picture() drops old entries, has Place() work
 * out position, altitude, closing and threat, then filters, sorts and picks one alert. It also
 * leaves the distances behind for the next picture to compare, so calling it changes state.
 */
#include "traffic/TrafficTable.h"

#include <algorithm>
#include <cmath>

namespace kestra {

namespace {

constexpr double kMetresPerNm = 1852.0;

// Wraps into 0 up to but not including 360: fmod keeps the sign, so -10 becomes 350. A tiny
// negative value can round to exactly 360 when 360 is added, which the last line turns into 0.
double Normalised(double deg) {
  double d = std::fmod(deg, 360.0);
  if (d < 0) d += 360.0;
  return d >= 360.0 ? 0.0 : d;
}

// Closing from the two velocities: the relative velocity points against the relative position.
bool ClosingByVelocity(double bearingDeg, double distanceNm, const OwnshipState& own, double trackDeg,
                       double speedKt, bool& known) {
  // `known` separates "not closing" from "cannot tell", so that Place() can fall back on comparing
  // distances.
  known = false;
  if (bearingDeg == kNoAngle || distanceNm == kNoDistance || own.trackTrueDeg == kNoAngle ||
      own.speedKt == kNoAngle || trackDeg == kNoAngle || speedKt == kNoAngle)
    return false;
  known = true;
  const double b = bearingDeg * kRadPerDeg, to = own.trackTrueDeg * kRadPerDeg, tt = trackDeg * kRadPerDeg;
  const double east = distanceNm * std::sin(b), north = distanceNm * std::cos(b);
  const double ve = speedKt * std::sin(tt) - own.speedKt * std::sin(to);
  const double vn = speedKt * std::cos(tt) - own.speedKt * std::cos(to);
  // The sign of the dot product decides. A target 2 nm north flying south at 100 kt, against an
  // ownship flying north at 100 kt, gives 2 * -200 = -400: closing.
  return east * ve + north * vn < 0;
}

}  // namespace

void TrafficTable::Apply(const TrafficMessage& message, Tick now) {
  // The type held by the variant picks the overload. A new alternative needs an Apply() of its
  // own, or it would convert back to TrafficMessage and recurse.
  std::visit([&](const auto& m) { Apply(m, now); }, message);
}

void TrafficTable::ApplyAll(const std::vector<TrafficMessage>& messages, Tick now) {
  for (const TrafficMessage& m : messages) Apply(m, now);
}

bool TrafficTable::IsOwnship(const TrafficId& id) const {
  return ownship_ && ownship_->id.address != 0 && ownship_->id == id;
}

void TrafficTable::Apply(const OwnshipReport& ownship, Tick now) {
  ownship_ = ownship;
  ownshipHeard_ = now;
  // The same aircraft may have been stored as traffic before the box named it as the ownship.
  // Address 0 names nobody and removes nothing.
  if (ownship.id.address != 0) entries_.erase(ownship.id);
}

void TrafficTable::Apply(const TrafficReport& report, Tick now) {
  if (IsOwnship(report.id)) return;
  if (report.id == kFlarmAlarmId && report.alarmLevel == 0) {
    entries_.erase(kFlarmAlarmId);  // FLARM says the alarm is over
    return;
  }
  auto found = entries_.find(report.id);
  if (found == entries_.end()) {
    // Room is made only for a new id, and before the insertion: a new Entry has heard = 0 and
    // could itself be taken for the oldest.
    if (entries_.size() >= kMaxTargets) DropOldest();
    found = entries_.emplace(report.id, Entry{}).first;
  }
  Entry& entry = found->second;
  // Saved before the whole report is overwritten. previousDistanceNm lies outside the report and
  // so survives the update.
  std::string callsign = std::move(entry.report.callsign);
  entry.report = report;
  // FLARM sends no call sign: one heard from ADS-B for the same aircraft stays.
  if (entry.report.callsign.empty()) entry.report.callsign = std::move(callsign);
  entry.heard = now;
}

void TrafficTable::DropOldest() {
  auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
    return a.second.heard < b.second.heard;
  });
  if (oldest != entries_.end()) entries_.erase(oldest);
}

std::optional<OwnshipReport> TrafficTable::Ownship(Tick now) const {
  if (!ownship_ || TicksSince(ownshipHeard_, now) >= kGoneMs) return std::nullopt;
  return ownship_;
}

int TrafficTable::AltitudeBasis(const OwnshipState& own, Tick now) const {
  std::optional<OwnshipReport> box = Ownship(now);
  // The box's pressure altitude comes first because Place() subtracts this basis from the targets'
  // pressure altitudes.
  if (box && box->pressureAltitudeFt != kNoAltitude) return box->pressureAltitudeFt;
  return own.altitudeFt;
}

bool TrafficTable::AlarmShownElsewhere(const TrafficReport& alarm, Tick now) const {
  for (const auto& [id, entry] : entries_) {
    if (id == kFlarmAlarmId || entry.report.origin != TrafficOrigin::kFlarm) continue;
    // A target the alarm names replaces it whatever its own level. Otherwise a fresh FLARM target
    // of at least the same level is needed.
    if (alarm.alarmNamesTarget && id.address == alarm.alarmTargetAddress) return true;
    if (entry.report.alarmLevel >= alarm.alarmLevel && TicksSince(entry.heard, now) < kAlertFreshMs) return true;
  }
  return false;
}

TrafficTarget TrafficTable::Place(Entry& entry, const OwnshipState& own, Tick now) const {
  const TrafficReport& r = entry.report;
  TrafficTarget t;
  t.id = r.id;
  t.origin = r.origin;
  t.kind = r.kind;
  t.callsign = r.callsign;
  t.alarmLevel = r.alarmLevel;
  t.boxAlert = r.boxAlert;
  t.airborne = r.airborne;
  t.speedKt = r.speedKt;
  t.verticalSpeedFpm = r.verticalSpeedFpm;
  // Variation is subtracted to get true: 10 magnetic with a variation of 15 gives -5, wrapped to
  // 355.
  if (r.trackDeg != kNoAngle)
    t.trackTrueDeg = Normalised(r.trackIsMagnetic ? r.trackDeg - own.magneticVariationDeg : r.trackDeg);
  const bool ownKnown = own.position.IsValid();
  switch (r.placement) {
    case TrafficPlacement::kAbsolute:
      t.placed = true;
      t.position = r.position;
      if (ownKnown) {
        t.distanceNm = DistanceNm(own.position, r.position);
        t.bearingTrueDeg = BearingDeg(own.position, r.position);
      }
      break;
    case TrafficPlacement::kNorthEast:
      t.distanceNm = std::hypot(r.northM, r.eastM) / kMetresPerNm;
      // With east as the first argument the angle runs clockwise from north: 100 m east and 0
      // north gives 90.
      t.bearingTrueDeg = Normalised(std::atan2(r.eastM, r.northM) * kDegPerRad);
      break;
    case TrafficPlacement::kRelativeBearing:
      t.distanceNm = r.rangeM / kMetresPerNm;
      // A relative bearing needs the own track to become a true one. Without it only the distance
      // is known, so the target becomes a ring.
      if (own.trackTrueDeg != kNoAngle) t.bearingTrueDeg = Normalised(own.trackTrueDeg + r.relativeBearingDeg);
      else t.ring = true;
      break;
    case TrafficPlacement::kRangeOnly:
      t.distanceNm = r.rangeM / kMetresPerNm;
      t.ring = true;
      break;
    case TrafficPlacement::kNone: break;
  }
  // Targets known by distance and bearing get their coordinates here, once the own position is
  // valid. Rings have no direction and stay unplaced.
  if (!t.placed && !t.ring && t.bearingTrueDeg != kNoAngle && ownKnown) {
    t.position = DestinationPoint(own.position.lat, own.position.lon, t.distanceNm / kNmPerRad,
                                  t.bearingTrueDeg * kRadPerDeg);
    t.placed = true;
  }
  const int basis = AltitudeBasis(own, now);
  if (r.pressureAltitudeFt != kNoAltitude) {
    t.altitudeFt = r.pressureAltitudeFt;
    if (basis != kNoAltitude) t.relativeAltitudeFt = r.pressureAltitudeFt - basis;
  } else if (r.relativeAltitudeFt != kNoAltitude) {
    t.relativeAltitudeFt = r.relativeAltitudeFt;
    if (own.altitudeFt != kNoAltitude) t.altitudeFt = own.altitudeFt + r.relativeAltitudeFt;
  }
  bool known = false;
  t.closing = ClosingByVelocity(t.bearingTrueDeg, t.distanceNm, own, t.trackTrueDeg, t.speedKt, known);
  // Without both velocities, the distance of the previous picture decides: 1.000 to 0.990 nm is
  // closing, 1.000 to 0.997 is within kClosingStepNm and is not.
  if (!known && t.distanceNm != kNoDistance && entry.previousDistanceNm != kNoDistance)
    t.closing = entry.previousDistanceNm - t.distanceNm > kClosingStepNm;
  const Tick age = TicksSince(entry.heard, now);
  t.ageS = age / 1000.0;
  t.fading = age >= kFadeMs;
  t.threat = ThreatOf(t);
  // A stale report neither raises an alert nor keeps one up.
  if (t.threat == TrafficThreat::kAlert && age >= kAlertFreshMs) {
    t.alarmLevel = 0;
    t.boxAlert = false;
    t.closing = false;
    // Classified again from the cleared fields, so the target stays in the picture, but Picture()
    // no longer exempts it from the altitude band unless it is still an alert.
    t.threat = ThreatOf(t);
  }
  return t;
}

TrafficPicture TrafficTable::Picture(const OwnshipState& own, const TrafficFilter& filter, Tick now) {
  std::erase_if(entries_, [now](const auto& item) { return TicksSince(item.second.heard, now) >= kGoneMs; });
  TrafficPicture picture;
  for (auto& [id, entry] : entries_) {
    if (id == kFlarmAlarmId && AlarmShownElsewhere(entry.report, now)) continue;
    TrafficTarget target = Place(entry, own, now);
    // Must follow Place(), which still needs the old distance. It is stored for targets outside
    // the band too, so they can be judged as soon as they enter it.
    entry.previousDistanceNm = target.distanceNm;
    // A band of 0 or less lets everything through, and so does an unknown relative altitude. An
    // alert is shown at any altitude.
    const bool inBand = filter.bandFt <= 0 || target.relativeAltitudeFt == kNoAltitude ||
                        std::abs(target.relativeAltitudeFt) <= filter.bandFt;
    if (inBand || target.threat == TrafficThreat::kAlert) picture.targets.push_back(std::move(target));
  }
  std::stable_sort(picture.targets.begin(), picture.targets.end(), [](const TrafficTarget& a, const TrafficTarget& b) {
    return a.distanceNm < b.distanceNm;  // kNoDistance is larger than any real one
  });
  // Switching alerts off leaves out only picture.alert; the targets keep their threat.
  if (!filter.alertsOn) return picture;
  const TrafficTarget* chosen = nullptr;
  for (const TrafficTarget& t : picture.targets) {
    if (t.threat != TrafficThreat::kAlert) continue;
    // The most urgent FLARM level first, then the nearest (the list is sorted by distance).
    if (!chosen || t.alarmLevel > chosen->alarmLevel) chosen = &t;
  }
  if (chosen) picture.alert = TrafficAlert{*chosen, ClockPosition(chosen->bearingTrueDeg, own.trackTrueDeg)};
  return picture;
}

// ownshipHeard_ may keep its old value, since Ownship() tests ownship_ first.
void TrafficTable::Clear() {
  entries_.clear();
  ownship_.reset();
}

}  // namespace kestra
