#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nav/DocumentHost.h"
#include "navdb/NavRecord.h"
#include "nav/NavigationState.h"
#include "nav/PlanHolder.h"
#include "nav/RecordService.h"
#include "nav/Simulator.h"
#include "platform/Mutex.h"

namespace kestra {

class FixState;
class NavigationHooks;

// One row of the flight-plan page.
struct RouteRow {
  std::string key;
  int flag = 0;  // 1: passed or skipped
  double distanceNm = 0.0;  // cumulative from the aircraft
  int eteSeconds = 0;
  int altitude = kNoAltitude;
};

// The navigation engine of the document: the current position (receiver, simulator or the
// map's edit cursor), the active leg and its outputs, sequencing through the plan, direct-to,
// the approach leg and the per-tick step. Main thread; the map reads under the locks.
class Navigator {
 public:
  Navigator(FixState& fix, Simulator& sim, PlanHolder& plans, RecordService& records, DocumentHost& host);

  // Hooks for the track and flight logs; null for none.
  void SetHooks(NavigationHooks* hooks) { hooks_ = hooks; }
  // Called whenever the airport diagram is to close (the document drops its approach runway).
  void SetOnCloseDiagram(std::function<void()> close) { closeDiagram_ = std::move(close); }

  // Snapshots for any thread: each is a copy taken under the one lock that guards it (the
  // plan lock for the leg, the navigation lock for the outputs and the position).
  ActiveLeg Leg() const;
  NavigationOutputs Outputs() const;
  NavigationState State() const;
  GeoPoint CurrentPosition() const;
  double GroundSpeed() const;
  double CurrentTrack() const;
  int Altitude() const;
  bool IsNavigable() const;
  double BearingToActive() const { return Outputs().bearingToActiveMag; }
  double DistanceToActive() const { return Outputs().distToActiveNm; }
  double DesiredTrackMag() const;
  double RadialFromActive() const;
  double SignedCrossTrack() const;
  int EteSeconds() const;
  std::string EtaText() const;
  uint32_t PlanVersion() const;
  // Remaining distance along the plan (kNoDistance without ground speed); the page's rows
  // when `rows` is given.
  double RemainingRoute(std::vector<RouteRow>* rows = nullptr) const;

  void SetAltitudeCorrection(int feet) { altitudeCorrection_ = feet; }
  int AltitudeCorrection() const { return altitudeCorrection_; }

  // The last direct-to record, valid while the caller holds the plan lock. (The document
  // holds it as its own plans' lock, which the analysis cannot tell is this one, so these
  // take it again.)
  const NavRecord* DirectToRecord() const;
  void ReplaceDirectToRecord(std::unique_ptr<NavRecord> record);
  // Moves the simulated aircraft, and switches it on (at `start`, at `altitudeFt` unless
  // kNoAltitude) or off; under the navigation lock, as the map reads the position.
  void PlaceSimulator(const GeoPoint& position);
  void SwitchSimulator(bool on, const GeoPoint& start, int altitudeFt);

  // The per-tick step. `tracking`: the track-log switch.
  void UpdateNavigation(bool tracking);
  void UpdateFlightPlanNav();

  // Commands; an error text or empty.
  std::string DirectTo(std::string_view key, std::string_view obsText, int altitude);
  void SetDirectTo(const GeoPoint& from, const GeoPoint& target, double obsCourseMag, const std::string& key,
                   const std::string& ident, int altitude);
  void SetApproach(const GeoPoint& threshold, double runwayHeadingMag, const std::string& ident);
  void ClearNavigation(bool recompute);
  void StepActive(int direction);
  void UpdateTitle(const std::string& ident, double obs);

  // Outputs and active leg back to their reset values, with the simulator's motion.
  void ResetNavigation();

  // Map edit mode.
  bool EditMode() const { return editMode_.load(); }
  void SetEditMode(bool on) { editMode_.store(on); }
  void SetEditCentre(const GeoPoint& position) { editCentre_ = position; }
  void SetEditCursor(const GeoPoint& position) { editCursor_ = position; }
  const GeoPoint& EditCursor() const { return editCursor_; }
  const GeoPoint& EditCentre() const { return editCentre_; }
  // dx, dy: how far the map picture moved east and north, radians of arc.
  void MoveEditCursor(double dx, double dy);

  double HeldTrack() const { return heldTrack_; }

 private:
  // The position, speed, track and altitude without the navigation lock: for the main
  // thread, the only one that writes them.
  GeoPoint PositionNow() const;
  double SpeedNow() const;
  double TrackNow() const;
  int AltitudeNow() const;
  double SignedCrossTrack(const ActiveLeg& leg, const NavigationOutputs& out) const;
  void ComputeLeg(const GeoPoint& p) KESTRA_REQUIRES(plans_.planLock, navLock_);
  // The vertical profile toward the next constraint; true when the altitude at the active
  // waypoint changed.
  bool UpdateProfile(FlightPlan& plan, const GeoPoint& p, const PlanEntry& active, const GeoPoint& activePos)
      KESTRA_REQUIRES(plans_.planLock);
  void CloseDiagram();

  FixState& fix_;
  Simulator& sim_;
  PlanHolder& plans_;
  RecordService& records_;
  DocumentHost& host_;
  NavigationHooks* hooks_ = nullptr;
  std::function<void()> closeDiagram_;
  // Lock order: the plan lock may be held when the navigation lock is taken, never the reverse.
  mutable Mutex navLock_;
  ActiveLeg leg_ KESTRA_GUARDED_BY(plans_.planLock);
  std::unique_ptr<NavRecord> directToRecord_ KESTRA_GUARDED_BY(plans_.planLock);
  NavigationOutputs out_ KESTRA_GUARDED_BY(navLock_);

  int altitudeCorrection_ = kNoAltCorrection;
  std::atomic<bool> editMode_{false};
  GeoPoint editCursor_;
  GeoPoint editCentre_;
  double heldTrack_ = kNoAngle;
};

}  // namespace kestra
