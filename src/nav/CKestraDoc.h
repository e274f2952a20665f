#pragma once
#include <memory>
#include <mutex>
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
#include "nav/FlightRecorder.h"
#include "nav/MapLayerSelection.h"
#include "nav/Navigator.h"
#include "nav/PlanFixes.h"
#include "nav/PlanHolder.h"
#include "nav/RecordService.h"
#include "nav/Simulator.h"
#include "nav/UserFixes.h"
#include "platform/Clock.h"

namespace kestra {

class NavDatabase;
class NavigationHooks;

// The navigation engine: options, the receiver (channels, fix state, link supervision), the
// flight plan with its record service, user and system fixes, the navigation state, the
// simulator and approach mode. It reaches the user interface only through its host. The
// view's 500 ms tick calls ProcessGpsInput and then UpdateNavigation.
// Locks: sentenceLock and fixLock live in the fix state (in that order), planLock guards the
// plan and the active leg, navLock the outputs and the simulator position, trackLock the
// track log; they are taken one after another, never nested.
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

  // The tick's steps.
  FixState::SilenceCause ProcessGpsInput() { return fix_.ProcessGpsInput(); }
  void UpdateNavigation() { nav_.UpdateNavigation(options_.tracking); }
  std::string ConnectionStatus(bool connect) { return supervisor_.ConnectionStatus(connect); }
  int HasFix(bool require3D) const { return fix_.HasFix(require3D); }

  // Navigation accessors and commands (see Navigator).
  GeoPoint CurrentPosition() const { return nav_.CurrentPosition(); }
  double GroundSpeed() const { return nav_.GroundSpeed(); }
  double CurrentTrack() const { return nav_.CurrentTrack(); }
  int Altitude() const { return nav_.Altitude(); }
  bool IsNavigable() const { return nav_.IsNavigable(); }
  std::string DirectTo(std::string_view key, std::string_view obsText, int altitude) {
    return nav_.DirectTo(key, obsText, altitude);
  }
  void ClearNavigation(bool recompute) { nav_.ClearNavigation(recompute); }
  void StepActive(int direction) { nav_.StepActive(direction); }
  uint32_t PlanVersion() const { return nav_.PlanVersion(); }
  double RemainingRoute(std::vector<RouteRow>* rows = nullptr) const { return nav_.RemainingRoute(rows); }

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

  // The track log and the flight-time log.
  FlightRecorder& Recorder() { return *recorder_; }
  void ToggleTracking();

  // User fixes.
  std::string CanDeleteUserFix(std::string_view key) const { return userFixes_.CanDeleteUserFix(key); }
  std::string SetUserFix(std::string_view oldKey, std::optional<std::string_view> newName, const GeoPoint& position,
                         bool isVrp);
  // The map's "Create Fix": a fix named U.FIXn, and the fix layer shown.
  void CreateFixAt(const GeoPoint& position);
  UserFixes& UserFixList() { return userFixes_; }
  PlanFixes& SystemFixes() { return planFixes_; }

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
  double TrackMagnetic(double trueDeg) const override { return fix_.TrackMagnetic(trueDeg); }
  double TrueFromMagnetic(double magneticDeg) const override { return fix_.TrueFromMagnetic(magneticDeg); }

  // GpsHost.
  bool SimulatorOn() const override { return sim_.on; }
  bool MapEditOn() const override { return nav_.EditMode(); }
  double MagVarDatabase() const override { return magVarDatabase_; }
  bool IgnoreMagVar() const override { return options_.ignoreMagVar != 0; }

  // CommandTarget: the layer, simulator, resume, step and plan commands.
  bool OnCommand(int command) override;
  bool UpdateCommand(int command, CommandUi& ui) override;
  bool HandlesCommand(int command) const override;

  DocumentOptions& Options() { return options_; }
  MapLayerSelection& Layers() { return layers_; }
  FixState& Fix() { return fix_; }
  GpsLinkSupervisor& Supervisor() { return supervisor_; }
  Simulator& Sim() { return sim_; }
  Navigator& Nav() { return nav_; }
  const Navigator& Nav() const { return nav_; }
  PlanHolder& Plans() { return plans_; }
  ApproachGuide& Approach() { return approach_; }
  std::mutex& TrackLock() { return trackLock_; }

 private:
  void NavigationReset();
  // Where the user-fix list and the flight-time log are written: the first data folder.
  std::string DataFolderForWriting() const;
  // The identifier of the nearest airport (3 nm), else fix (20 nm), for the flight-time log.
  std::string NearestPlaceName(const GeoPoint& position) const;
  void TitleForCursor();
  bool FixInUse(std::string_view key) const;
  // Elevation (feet) of the airport nearest to `p` within 3 nm, or kNoAltitude.
  int NearestAirportElevation(const GeoPoint& p) const;
  GeoPoint SimStartRadians() const;

  DocumentHost& host_;
  SettingsStore& settings_;
  const TickClock& clock_;
  std::string userFixFolder_;
  DocumentOptions options_;
  MapLayerSelection layers_;
  SerialChannel gpsChannel_;
  SerialChannel moduleChannel_;
  FixState fix_;
  GpsLinkSupervisor supervisor_;
  PlanHolder plans_;
  PlanFixes planFixes_;
  UserFixes userFixes_;
  Simulator sim_;
  Navigator nav_;
  ApproachGuide approach_;
  NavDatabase* database_ = nullptr;
  NavigationHooks* hooks_ = nullptr;
  std::mutex trackLock_;
  std::unique_ptr<FlightRecorder> recorder_;
  double magVarDatabase_ = kNoAngle;
};

}  // namespace kestra
