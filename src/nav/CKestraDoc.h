#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SettingsStore.h"
#include "gps/FixState.h"
#include "gps/GpsHost.h"
#include "gps/GpsLinkSupervisor.h"
#include "gps/SerialChannel.h"
#include "nav/ApproachGuide.h"
#include "nav/CommandRouter.h"
#include "nav/DocumentHost.h"
#include "nav/DocumentOptions.h"
#include "nav/ExchangePlan.h"
#include "nav/FlightRecorder.h"
#include "nav/MapLayerSelection.h"
#include "nav/Navigator.h"
#include "nav/PlanFixes.h"
#include "nav/PlanHolder.h"
#include "nav/RecordService.h"
#include "nav/Simulator.h"
#include "nav/TrafficWatch.h"
#include "nav/UserFixes.h"
#include "platform/Clock.h"
#include "plugins/AttitudeFeed.h"

namespace kestra {

class NavDatabase;
class NavigationHooks;

// The navigation engine: options, the receiver (channels, fix state, link supervision), the
// flight plan with its record service, user and system fixes, the navigation state, the
// simulator and approach mode. It reaches the user interface only through its host. The
// view's 500 ms tick calls ProcessGpsInput and then UpdateNavigation.
// Locks: sentenceLock and fixLock live in the fix state (in that order), planLock guards the
// plan and the active leg, navLock the outputs and the simulator position, the recorder's
// trackLock the track log. All three are private: readers on other threads get copies through
// the accessors below. The plan lock may be held while the navigation lock is taken, never the
// reverse; the track lock is taken alone.
class CKestraDoc final : public RecordService, public GpsHost, public CommandTarget {
 public:
  // `traceFolder`: where "kestra.txt" switches the receiver trace on; empty for no trace.
  // `userFixFolder`: where UserFix.NDB is written back; empty for the first data folder.
  CKestraDoc(DocumentHost& host, SettingsStore& settings, const TickClock& clock = ProcessClock(),
             std::string traceFolder = {}, std::string userFixFolder = {});
  ~CKestraDoc() override;
  CKestraDoc(const CKestraDoc&) = delete;
  CKestraDoc& operator=(const CKestraDoc&) = delete;

  // The navigation data once loading has made it (null before).
  void SetDatabase(NavDatabase* database);
  NavDatabase* Database() const { return database_; }
  // The track and flight logs; null for none.
  void SetNavigationHooks(NavigationHooks* hooks);

  // The tick's steps. The attitude module's sentences go to its library first; the traffic
  // the sentences brought is placed around the aircraft after them.
  FixState::SilenceCause ProcessGpsInput() {
    attitude_.Deliver();
    FixState::SilenceCause cause = fix_.ProcessGpsInput();
    traffic_.Update(TrafficOwnship(), supervisor_.PortSetting());
    return cause;
  }
  void UpdateNavigation() { nav_.UpdateNavigation(options_.tracking); }
  std::string ConnectionStatus(bool connect) { return supervisor_.ConnectionStatus(connect); }
  int HasFix(bool require3D) const { return fix_.HasFix(require3D); }

  // Navigation, for any thread: each accessor returns a copy taken under the one lock that
  // guards it (the plan lock for the leg and the plan, the navigation lock for the outputs
  // and the position). Nothing here hands out a lock or a reference into the state.
  GeoPoint CurrentPosition() const { return nav_.CurrentPosition(); }
  double GroundSpeed() const { return nav_.GroundSpeed(); }
  double CurrentTrack() const { return nav_.CurrentTrack(); }
  int Altitude() const { return nav_.Altitude(); }
  // The altitude the map colours terrain against, or INT_MIN for absolute colours ("AltMode"
  // 0, edit mode, or taxiing).
  int RelativeAltitude() const;
  bool IsNavigable() const { return nav_.IsNavigable(); }
  bool EditMode() const { return nav_.EditMode(); }
  // The active leg (TO waypoint, FROM point, OBS course, direct-to, approach, profile).
  ActiveLeg Leg() const { return nav_.Leg(); }
  // Distance, bearing and cross-track to the active waypoint.
  NavigationOutputs Outputs() const { return nav_.Outputs(); }
  // The leg and the outputs together.
  NavigationState Navigation() const { return nav_.State(); }
  double BearingToActive() const { return nav_.BearingToActive(); }
  double DistanceToActive() const { return nav_.DistanceToActive(); }
  // Cross-track in nm, positive when the aircraft is left of the course line (flying away from
  // the waypoint turns the sense round); kNoDistance without a leg or a track.
  double SignedCrossTrack() const { return nav_.SignedCrossTrack(); }
  double DesiredTrackMag() const { return nav_.DesiredTrackMag(); }
  double RadialFromActive() const { return nav_.RadialFromActive(); }
  // Seconds to the active waypoint (-1 without), and the local arrival time as text.
  int EteSeconds() const { return nav_.EteSeconds(); }
  std::string EtaText() const { return nav_.EtaText(); }
  // The track the aircraft keeps while standing (kNoAngle before it first moved).
  double HeldTrack() const { return nav_.HeldTrack(); }
  // Changes whenever the plan's waypoints or the active leg move: the map rebuilds its legs.
  uint32_t PlanVersion() const { return nav_.PlanVersion(); }
  double RemainingRoute(std::vector<RouteRow>* rows = nullptr) const { return nav_.RemainingRoute(rows); }
  // Feet added to every altitude (kNoAltCorrection for none).
  void SetAltitudeCorrection(int feet) { nav_.SetAltitudeCorrection(feet); }
  int AltitudeCorrection() const { return nav_.AltitudeCorrection(); }

  // Navigation commands.
  std::string DirectTo(std::string_view key, std::string_view obsText, int altitude) {
    return nav_.DirectTo(key, obsText, altitude);
  }
  void ClearNavigation(bool recompute) { nav_.ClearNavigation(recompute); }
  void StepActive(int direction) { nav_.StepActive(direction); }

  // Map edit mode.
  void ToggleEditMode();
  void SetEditCentre(const GeoPoint& position) { nav_.SetEditCentre(position); }
  void MoveEditCursor(double dx, double dy) { nav_.MoveEditCursor(dx, dy); }

  // The plan, all under planLock.
  void AppendToPlan(std::string_view key);
  void RemoveFromPlan(std::string_view key);
  bool IsInPlan(std::string_view key) const;
  void SelectInPlan(std::string_view key);
  bool IsCursor(std::string_view key) const;
  // Copies of the plan's records in array order, then the direct-to record unless the plan
  // has one of the same key.
  std::vector<std::unique_ptr<NavRecord>> PlanRecords() const;
  // Copies of the records the navigation database does not hold, for the map to draw: the
  // pilot's user fixes and the fixes the system made (coordinates, crossings, runway ends).
  std::vector<std::unique_ptr<NavRecord>> AdditionalRecords() const;
  // The plan's entries in array order (empty without a plan).
  std::vector<PlanLeg> PlanLegs() const;
  bool HasPlan() const;
  bool PlanReversed() const;
  // For what no copy above covers: runs `read(const FlightPlan*)` or `edit(FlightPlan*)`
  // (null without a plan) under the plan lock and returns its result. The plan must not
  // escape the call.
  template <class Read>
  auto ReadPlan(Read&& read) const {
    MutexLock lock(plans_.planLock);
    return read(static_cast<const FlightPlan*>(plans_.plan.get()));
  }
  template <class Edit>
  auto EditPlan(Edit&& edit) {
    MutexLock lock(plans_.planLock);
    return edit(plans_.plan.get());
  }
  void Reverse();
  void ClearPlan();
  std::string ResolvePlanEntries(bool splitAtSpaces);
  // The "AutoSequence" option changed: the plan sequences (or stops) from its active leg on.
  void SetAutoSequence(bool on);

  // Route entry: a typed route with airways expanded (the dialog's OK), the plan made from a
  // route text, and the edit text of the current plan. Error texts, empty on success.
  std::string ExpandRoute(std::string_view text, std::vector<std::string>& result);
  std::string SetRouteText(std::string_view text, bool splitAtSpaces, bool newPlan);
  std::string EnterRouteText();
  // Flight-plan files (".fp", or FliteStar ".txt" converted beside it). Opening replaces the
  // plan and restarts navigation from its first entry; an error leaves no plan.
  std::string OpenPlanFile(const std::string& path);
  std::string SavePlanFile(const std::string& path);
  bool CanSavePlan() const;
  // A plan read from another program's file (GPX, Garmin, Little Navmap, X-Plane): each
  // waypoint matched to the navigation data, what matches nothing made a user fix at the file's
  // position; the plan replaces the current one and the list of what became of each waypoint is
  // shown once, titled `fileName`. Before the navigation data exists the plan waits and is
  // matched when ResolvePlanEntries runs after loading. An error text, empty on success; on an
  // error the document is left without a plan and no user fix is made.
  std::string ImportPlan(ExchangePlan plan, const std::string& fileName);
  // The plan for another program's file; an error text without a plan or while a waypoint has
  // no record yet.
  std::string ExportPlan(ExchangePlan& out);
  // After the plan was written to another program's file: `notes` says what the format could
  // not carry (shown once, titled `fileName`); the plan then stays modified, else it counts as
  // saved.
  void PlanWritten(const std::string& notes, const std::string& fileName);
  // Whether the plan changed since it was opened, saved or cleared.
  bool PlanModified() const { return planModified_; }

  // The track log and the flight-time log (the recorder takes the track lock itself).
  FlightRecorder& Recorder() { return *recorder_; }
  // The recorded track as copies: every point after a restart, else those since the last call;
  // true when the track was deleted or replaced since.
  bool TrackPointsSince(std::vector<GeoPoint>& points, bool restart) { return recorder_->TrackPointsSince(points, restart); }
  void ToggleTracking();

  // User fixes.
  std::string CanDeleteUserFix(std::string_view key) const {
    MutexLock lock(plans_.planLock);
    return userFixes_.CanDeleteUserFix(key);
  }
  // `createdKey` receives the key of the fix made (useful when its name was generated).
  std::string SetUserFix(std::string_view oldKey, std::optional<std::string_view> newName, const GeoPoint& position,
                         bool isVrp, std::string* createdKey = nullptr);
  // Writes UserFix.NDB (replacing it atomically) when the fixes changed; false when that failed,
  // with "Cannot write PATH: reason" in `error` when given.
  bool SaveUserFixes(std::string* error = nullptr);
  // The map's "Create Fix": a fix named U.FIXn, and the fix layer shown.
  void CreateFixAt(const GeoPoint& position);
  // The lists for the user-interface thread, the one that changes them: it reads them as they
  // are; its changes go through the calls here, which take the plan lock.
  const UserFixes& UserFixList() const KESTRA_NO_THREAD_SAFETY_ANALYSIS { return userFixes_; }
  const PlanFixes& SystemFixes() const KESTRA_NO_THREAD_SAFETY_ANALYSIS { return planFixes_; }
  // A user fix of UserFix.NDB, read at start; false when its key is taken.
  bool AddLoadedUserFix(std::unique_ptr<FixRecord> fix);
  // A fix the system makes at a place (as a coordinate waypoint would); its key.
  std::string MakeSystemFixAt(const GeoPoint& position, std::string_view name = {});

  // Map layers.
  void ShowAirportLayer() { layers_.ShowAirportLayer(host_); }
  // Going to a record in edit mode: its kind becomes visible and the edit cursor moves there.
  void RevealRecord(const NavRecord& record);

  // Simulator.
  void SetSimulator(bool on);
  void ToggleSimulator() { SetSimulator(!sim_.on); }
  // The configured start position, or the database's default (degrees).
  void SimStartPosition(double& lat, double& lon) const;
  // The preferences' start position (degrees; both 0 clears it).
  void SetSimStartFromPreferences(double lat, double lon);

  // Approach mode.
  std::unique_ptr<NavRecord> ApproachAirport() { return approach_.ApproachAirport(); }
  bool SelectApproachRunway(std::string_view airportKey, std::string_view runwayName, bool replace) {
    return approach_.SelectApproachRunway(airportKey, runwayName, replace);
  }
  bool ApproachGuidanceActive() { return approach_.ApproachGuidanceActive(CurrentPosition(), CurrentTrack()); }

  // The navigation data's variation around the aircraft (set by the map).
  void SetMagVarDatabase(double deg) { magVarDatabase_ = deg; }

  // RecordService.
  const NavRecord* LookupRecord(std::string_view key) override;
  // A copy of the record of a key, taken under the plan lock, for other threads (the map's):
  // the pointer of LookupRecord may be a plan entry's record, which the user-interface thread
  // can replace at any time.
  std::unique_ptr<NavRecord> CopyOfRecord(std::string_view key);
  double TrackMagnetic(double trueDeg) const override { return fix_.TrackMagnetic(trueDeg); }
  double TrueFromMagnetic(double magneticDeg) const override { return fix_.TrueFromMagnetic(magneticDeg); }

  // GpsHost.
  bool SimulatorOn() const override { return sim_.on; }
  bool MapEditOn() const override { return EditMode(); }
  double MagVarDatabase() const override { return magVarDatabase_; }
  bool IgnoreMagVar() const override { return options_.ignoreMagVar != 0; }

  // The attitude module (null or not loaded: none); set once before the first tick.
  void SetAttitudeModule(VantaModule* module) { attitude_.SetModule(module); }
  VantaModule* AttitudeModule() const { return attitude_.Module(); }
  // The module's library is loaded and "GyroConn" is on: its page can be shown.
  bool AttitudeModuleConnected() const;
  // The attitude page is on screen (only then do its sentences reach the library).
  void SetAttitudePageShown(bool shown) { attitude_.SetPageShown(shown); }
  // The RESET of the attitude page: "R" to the module, the library told; "Reset Failed!"
  // when the module's port is not open.
  void ResetAttitudeModule();
  // The module's port closes; the link supervision opens it again from the settings (a new
  // port or speed) while the module stays connected.
  void CloseAttitudePort() { moduleChannel_.Close(); }
  void HandAttitudeLine(std::string_view line) override { attitude_.Offer(line); }
  bool AttitudeModuleLoaded() const override;
  std::string AttitudeModuleProblem() const override;

  // CommandTarget: the layer, simulator, resume, step and plan commands.
  bool OnCommand(int command) override;
  bool UpdateCommand(int command, CommandUi& ui) override;
  bool HandlesCommand(int command) const override;

  // The traffic around the aircraft this tick, its options and its own port.
  TrafficWatch& Traffic() { return traffic_; }
  const TrafficPicture& TrafficNow() const { return traffic_.Picture(); }
  // The aircraft as the traffic is placed around it: the receiver's (or the simulator's)
  // position, true track, speed and altitude, also in edit mode.
  OwnshipState TrafficOwnship() const;

  DocumentOptions& Options() { return options_; }
  const DocumentOptions& Options() const { return options_; }
  MapLayerSelection& Layers() { return layers_; }
  FixState& Fix() { return fix_; }
  GpsLinkSupervisor& Supervisor() { return supervisor_; }
  // The simulator's settings; main thread (the navigation step moves it under its lock).
  Simulator& Sim() { return sim_; }
  ApproachGuide& Approach() { return approach_; }

 private:
  // LookupRecord with planLock held.
  const NavRecord* LookupRecordLocked(std::string_view key) KESTRA_REQUIRES(plans_.planLock);
  void SetPlanModified(bool modified);
  std::string RunImport(const ExchangePlan& plan, const std::string& fileName);
  // The record of a key nearest to `near` (to the aircraft when empty): the database, the
  // user fixes and the system fixes, as LookupRecord finds them but for the plan's copies.
  const NavRecord* FindNear(std::string_view key, const GeoPoint& near);
  char IcaoLetter() const;
  void NavigationReset();
  // Where the user-fix list and the flight-time log are written: the first data folder.
  std::string DataFolderForWriting() const;
  // The identifier of the nearest airport (3 nm), else fix (20 nm), for the flight-time log.
  std::string NearestPlaceName(const GeoPoint& position) const;
  void TitleForCursor() KESTRA_REQUIRES(plans_.planLock);
  bool FixInUse(std::string_view key) const;
  // Elevation (feet) of the airport nearest to `p` within 3 nm, or kNoAltitude.
  int NearestAirportElevation(const GeoPoint& p) const;
  GeoPoint SimStartRadians() const;

  DocumentHost& host_;
  SettingsStore& settings_;
  const TickClock& clock_;
  std::string userFixFolder_;
  DocumentOptions options_;
  bool planModified_ = false;
  // A plan of another program's file read before the navigation data existed, and its name.
  std::optional<ExchangePlan> pendingImport_;
  std::string pendingImportName_;
  MapLayerSelection layers_;
  AttitudeFeed attitude_;  // fed by the module channel's thread: outlives the channels
  TrafficWatch traffic_;   // its receiver feed is fed by the GPS channel's thread: likewise
  SerialChannel gpsChannel_;
  SerialChannel moduleChannel_;
  FixState fix_;
  GpsLinkSupervisor supervisor_;
  PlanHolder plans_;
  // Read by the map's thread under the plan lock (records of the plan, additional waypoints),
  // so every change takes that lock too.
  PlanFixes planFixes_ KESTRA_GUARDED_BY(plans_.planLock);
  UserFixes userFixes_ KESTRA_GUARDED_BY(plans_.planLock);
  Simulator sim_;
  Navigator nav_;
  ApproachGuide approach_;
  NavDatabase* database_ = nullptr;
  NavigationHooks* hooks_ = nullptr;
  std::unique_ptr<FlightRecorder> recorder_;
  double magVarDatabase_ = kNoAngle;
};

}  // namespace kestra
