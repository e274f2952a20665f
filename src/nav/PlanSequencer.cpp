/*
 * Walks the plan in flight order to decide which waypoint the aircraft flies to next, rewriting
 * entry states and scores on the way. Run either settles on an entry during the walk or leaves the
 * decision to Finish, which compares the scores the walk has stored. States and activeId stay in
 * the plan between calls, so a result depends on earlier calls as well as on position and track.
 * NextAltitudeConstraint starts from the entry chosen here and measures along the same order.
 */
#include "nav/PlanSequencer.h"

#include <cmath>
#include <cstdlib>

#include "core/Numbers.h"

namespace kestra {

namespace {

constexpr double kReachedNm = 1.0;
constexpr double kFlownPastNm = 3.0;

class Walk {
 public:
  Walk(FlightPlan& plan, const GeoPoint& p, double track, GeoPoint& leg, const RecordService& directions)
      : plan_(plan), p_(p), track_(track), leg_(leg), dir_(directions), order_(plan.FlightOrder()) {}

  PlanEntry* Run() {
    GeoPoint start;  // the last passed waypoint: where the leg to the next one starts
    PlanEntry* lastVisited = nullptr;
    for (size_t pos = 0; pos < order_.size(); ++pos) {
      PlanEntry& e = At(pos);
      e.score = PlanEntry::kNotScored;
      const NavRecord* record = plan_.GetRecord(e);
      if (!record) return nullptr;
      lastVisited = &e;
      if (e.state == PlanEntry::kPassed) {
        start = record->position;
        continue;
      }
      if (!plan_.autoSequence && e.state != PlanEntry::kAhead) continue;
      const double d = DistanceNm(p_, record->position);
      if (Reached(pos, d, record->position)) {
        // Earlier entries become passed too, even skipped ones, so later calls do not go back to
        // them.
        for (size_t q = 0; q <= pos; ++q) At(q).state = PlanEntry::kPassed;
        leg_ = start = record->position;
        continue;
      }
      if (!plan_.autoSequence) {
        leg_ = start;
        return &e;
      }
      const double a = std::abs(AngleDifference(track_, MagneticBearing(record->position)));
      // The angle that 1 nm spans at distance d: at 10 nm atan(0.1) is 5.7 degrees, so the cone is
      // 6. Reached has already taken distances up to 1 nm, so d is never zero here.
      const int cone = RoundHalfAway(std::atan(1.0 / d) * kDegPerRad);
      // The exponent makes angle outweigh distance: 30 degrees off at 10 nm scores 174, while 10
      // degrees off at 50 nm scores 82 and wins.
      e.score = RoundHalfAway(std::pow(a, 1.5) + d);
      if (a <= cone) {
        for (size_t q = pos; q < order_.size(); ++q) At(q).state = PlanEntry::kAhead;
        Choose(e, false);
        return &e;
      }
      // Provisional: Finish may turn this back to ahead if no entry lies within its cone.
      e.state = PlanEntry::kSkipped;
    }
    return Finish(lastVisited);
  }

 private:
  PlanEntry& At(size_t pos) { return plan_.EntryAt(order_[pos]); }

  double MagneticBearing(const GeoPoint& to) const { return dir_.TrackMagnetic(BearingDeg(p_, to)); }

  // Within 1 nm, or between 1 and 3 nm with the waypoint behind and the next one ahead.
  bool Reached(size_t pos, double d, const GeoPoint& position) {
    if (d <= kReachedNm) return true;
    if (d > kFlownPastNm || pos + 1 >= order_.size()) return false;
    if (std::abs(AngleDifference(track_, MagneticBearing(position))) <= 100) return false;
    const NavRecord* next = plan_.GetRecord(At(pos + 1));
    return next && std::abs(AngleDifference(track_, MagneticBearing(next->position))) < 80;
  }

  void Choose(PlanEntry& e, bool onlyWhenNoLeg) {
    // A new active entry starts its leg at the aircraft. With onlyWhenNoLeg, a start already set
    // by a reached waypoint or by legFromHere is kept.
    if (e.id != plan_.activeId && (!onlyWhenNoLeg || !leg_.IsValid())) leg_ = p_;
    plan_.activeId = e.id;
  }

  PlanEntry* Finish(PlanEntry* lastVisited) {
    if (!lastVisited) return nullptr;
    if (plan_.autoSequence) {
      size_t best = order_.size();
      for (size_t pos = 0; pos < order_.size(); ++pos) {
        const PlanEntry& e = At(pos);
        if (e.state == PlanEntry::kPassed) continue;
        // The comparison is strict, so of equal scores the earlier entry wins.
        if (best == order_.size() || e.score < At(best).score) best = pos;
      }
      if (best != order_.size() && At(best).score != PlanEntry::kNotScored) {
        for (size_t pos = 0; pos < order_.size(); ++pos) {
          PlanEntry& e = At(pos);
          if (e.state != PlanEntry::kPassed) e.state = pos < best ? PlanEntry::kSkipped : PlanEntry::kAhead;
        }
        Choose(At(best), true);
        return &At(best);
      }
    }
    // No entry is left to choose, so the last one visited remains the target and activeId is not
    // touched.
    leg_ = p_;
    return lastVisited;
  }

  FlightPlan& plan_;
  const GeoPoint& p_;
  double track_;
  GeoPoint& leg_;
  const RecordService& dir_;
  std::vector<size_t> order_;
};

}  // namespace

PlanEntry* FindActive(FlightPlan& plan, const GeoPoint& p, double track, GeoPoint& leg,
                      const RecordService& directions) {
  leg = plan.legFromHere ? p : GeoPoint();
  // The request counts for one call; left set, it would restart the leg on each update.
  plan.legFromHere = false;
  plan.StepAutoSequenceHold();
  return Walk(plan, p, track, leg, directions).Run();
}

AltitudeConstraint NextAltitudeConstraint(FlightPlan& plan, const GeoPoint& p, const PlanEntry& active) {
  AltitudeConstraint result;
  std::vector<size_t> order = plan.FlightOrder();
  // The search compares addresses, so `active` must be an entry of this plan and not a copy. If it
  // is not found, the result keeps kNoAltitude.
  size_t pos = 0;
  while (pos < order.size() && &plan.EntryAt(order[pos]) != &active) ++pos;
  GeoPoint from = p;
  double sum = 0.0;
  for (size_t q = pos; q < order.size(); ++q) {
    PlanEntry& e = plan.EntryAt(order[q]);
    const NavRecord* record = plan.GetRecord(e);
    if (!record) break;
    // The first part runs from the aircraft, the others from waypoint to waypoint: 5 nm to the
    // active entry and 12 nm on to a constrained one give 17.
    sum += DistanceNm(from, record->position);
    from = record->position;
    if (e.altitude != kNoAltitude) {
      result.altitude = e.altitude;
      result.position = record->position;
      result.distanceNm = sum;
      result.atActive = q == pos;
      return result;
    }
  }
  return result;
}

}  // namespace kestra
