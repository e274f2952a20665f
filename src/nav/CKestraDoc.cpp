/*
 * Ties the receiver, simulator, navigator, flight plan and fix lists together and carries out the
 * commands that act on them. Plan and fix changes are made under planLock; the navigator is then
 * restarted or the host asked to repaint or show a message. Keys become records through
 * RecordLookup, fed with the plan, the database, both fix lists and a reference position. Several
 * methods call back into others that take planLock again on the same thread, so that lock has to
 * be re-entrant. Opened and imported plans both pass through SetRouteText, then clear the modified
 * mark it sets.
 */
#include "nav/CKestraDoc.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "core/StringTable.h"
#include "core/TextCase.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/ElevatedSiteRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"
#include "nav/CommandIds.h"
#include "nav/NavigationHooks.h"
#include "nav/NearestRecord.h"
#include "nav/PlanExport.h"
#include "nav/PlanFile.h"
#include "nav/PlanResolver.h"
#include "nav/RecordLookup.h"
#include "nav/RouteExpander.h"
#include "nav/RouteText.h"
#include "nav/WaypointMatcher.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "plugins/VantaModule.h"
#include "terrain/RelativeAltitude.h"

namespace kestra {

namespace {

// Lies outside the range of any latitude or longitude in degrees, so it cannot be mistaken for a
// real coordinate. It is compared with ==, so it must be stored exactly as it is.
constexpr double kNotSet = 1000.0;

// An unset coordinate becomes an empty setting instead of the text of the marker. A set one is
// written with six decimals: 47.5 gives "47.500000".
std::string CoordinateSetting(double value) {
  if (value == kNotSet) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%lf", value);
  return text;
}

}  // namespace

// Members are built in the order the class declares them, not in the order of this list: options_
// must stand before layers_, and fix_, plans_ and sim_ before nav_. The in-use test given to
// userFixes_ reads nav_, which is built later, so it may run only after construction.
CKestraDoc::CKestraDoc(DocumentHost& host, SettingsStore& settings, const TickClock& clock, std::string traceFolder,
                       std::string userFixFolder)
    : host_(host),
      settings_(settings),
      clock_(clock),
      userFixFolder_(std::move(userFixFolder)),
      options_(DocumentOptions::Read(settings)),
      layers_(options_),
      traffic_(settings, clock),
      gpsChannel_(&settings),
      moduleChannel_(&settings),
      fix_(*this, clock, std::move(traceFolder)),
      supervisor_(gpsChannel_, moduleChannel_, fix_, *this, settings, clock),
      userFixes_([this](std::string_view key) { return FixInUse(key); }),
      sim_(clock),
      nav_(fix_, sim_, plans_, *this, host),
      approach_(nav_, plans_, *this, host, options_) {
  // The channel and the fix state share one receiver feed. traffic_ is declared before both, so it
  // is destroyed after them and the pointers stay valid for their whole life.
  gpsChannel_.SetTrafficFeed(&traffic_.ReceiverFeed());
  fix_.SetTrafficFeed(&traffic_.ReceiverFeed());
  // When the navigator closes the diagram, the runway choice goes at the same moment; otherwise
  // approach_ would keep a runway whose diagram is no longer on screen.
  nav_.SetOnCloseDiagram([this] {
    host_.CloseAirportDiagram();
    approach_.DropRunway();
  });
  // Runs while the navigator has no hooks yet, so this first reset cannot reach the recorder,
  // which does not exist at this point.
  NavigationReset();

  // Track and flight-log times follow the document's clock, so a driven clock drives them too.
  const std::time_t startTime = std::time(nullptr);
  // Wall time is read once and then advanced by the tick clock. Ticks are milliseconds: 90500 of
  // them after the start add 90 whole seconds to startTime.
  const Tick startTick = clock_.Now();
  auto now = [this, startTime, startTick] {
    return startTime + static_cast<std::time_t>(TicksSince(startTick, clock_.Now()) / 1000);
  };
  FlightLog::Settings logSettings{options_.logEnable != 0, options_.logStartVal, options_.logEndVal,
                                  options_.Unit()};
  auto log = std::make_unique<FlightLog>(WithTrailingSlash(DataFolderForWriting()) + "kestra-log.txt", logSettings,
                                         [this](const GeoPoint& p) { return NearestPlaceName(p); }, now);
  // recorder_ is declared after sim_, fix_ and userFixes_, so it is destroyed before them and its
  // callbacks cannot outlive what they read.
  recorder_ = std::make_unique<FlightRecorder>(
      std::move(log),
      [this] { return FlightRecorder::FlightState{sim_.on, fix_.GroundSpeedKt(), fix_.GpsPosition()}; }, now);
  // Comes last, so that the navigator receives a recorder that is fully built.
  SetNavigationHooks(recorder_.get());
}

// The folder given to the constructor wins over the data folder. SaveUserFixes tests the result
// for empty before it writes.
std::string CKestraDoc::DataFolderForWriting() const {
  return userFixFolder_.empty() ? DataFolder(true) : userFixFolder_;
}

// An airport in range wins even over a closer fix, because fixes are searched only when no airport
// was found. The text is empty without a database or a place in range.
std::string CKestraDoc::NearestPlaceName(const GeoPoint& position) const {
  if (!database_) return {};
  std::unique_ptr<NavRecord> place = FindNearestRecord(*database_, position, false);
  if (!place) place = FindNearestRecord(*database_, position, true, &userFixes_);
  return place ? place->GetKey(true) : std::string();
}

// The flight's line is completed first, while the fix state, the simulator and the place look-up
// still work. A database set earlier must therefore still be alive here, as the log may ask
// NearestPlaceName for the place of landing.
CKestraDoc::~CKestraDoc() {
  // Closing while airborne still completes the flight's line.
  recorder_->FinishFlightLog();
  layers_.WriteBack(settings_, options_.tracking);
  // The channels' threads deliver into the fix state: stop them first.
  attitude_.SetShuttingDown();
  gpsChannel_.Close();
  moduleChannel_.Close();
  SaveUserFixes();
}

// An unchanged list counts as success and touches no file. The plan lock is held through the
// write, so the list cannot change while it is being saved.
bool CKestraDoc::SaveUserFixes(std::string* error) {
  MutexLock lock(plans_.planLock);
  if (!userFixes_.Modified()) return true;
  const std::string folder = DataFolderForWriting();
  const std::string path = WithTrailingSlash(folder) + "UserFix.NDB";
  // Set beforehand for the case without a folder: SaveIfModified is then not called, and the
  // message still needs a reason.
  std::error_code why = std::make_error_code(std::errc::no_such_file_or_directory);
  if (!folder.empty() && userFixes_.SaveIfModified(path, &why)) return true;
  if (error) *error = FileErrorText("write", folder.empty() ? std::string("UserFix.NDB") : path, why);
  return false;
}

// The receiver's own values are used in one case only, edit mode with the simulator off. In the
// other cases the navigator's values already describe the aircraft or the simulator.
OwnshipState CKestraDoc::TrafficOwnship() const {
  OwnshipState own;
  // Edit mode moves the map's cursor, not the aircraft.
  own.position = sim_.on || !EditMode() ? CurrentPosition() : fix_.GpsPosition();
  // Both sources give a magnetic track, and the traffic picture wants a true one, so each branch
  // converts.
  own.trackTrueDeg = EditMode() && !sim_.on ? fix_.TrueFromMagnetic(fix_.TrackMag()) : TrueFromMagnetic(CurrentTrack());
  own.speedKt = sim_.on || !EditMode() ? GroundSpeed() : fix_.GroundSpeedKt();
  own.altitudeFt = Altitude();
  // Converting true north to magnetic yields the offset the fix state applies at this moment, with
  // the sign TrackMagnetic gives it.
  own.magneticVariationDeg = fix_.TrackMagnetic(0.0);
  return own;
}

bool CKestraDoc::AttitudeModuleConnected() const {
  return attitude_.ModuleLoaded() && ProcessState::Get().gyroConnected.load() != 0;
}

bool CKestraDoc::AttitudeModuleLoaded() const {
  // A library switched off after it failed keeps the module's port in use: a receiver wired
  // through the module keeps its fix; only the attitude page goes.
  const VantaModule* module = attitude_.Module();
  return module && (module->IsLoaded() || module->HasRun());
}

// Empty both when the library is loaded and when there is no module at all, so an empty text does
// not prove that a module is present.
std::string CKestraDoc::AttitudeModuleProblem() const {
  const VantaModule* module = attitude_.Module();
  return module && !module->IsLoaded() ? module->ShortProblem() : std::string();
}

// The byte goes to the module first. If the port is closed or the write fails, the library is not
// told, so it does not reset while the module carries on with its old attitude.
void CKestraDoc::ResetAttitudeModule() {
  if (!moduleChannel_.IsOpen() || !moduleChannel_.WriteByte('R')) {
    host_.MessageBox(LoadString(strings::kAttitudeResetFailed), LoadString(strings::kAttitudeTitle),
                     DocumentHost::Icon::kStop);
    return;
  }
  if (attitude_.ModuleLoaded()) attitude_.Module()->ResetAttitude();
}

// approach_ keeps a pointer of its own, so both have to change together. The document does not own
// the database.
void CKestraDoc::SetDatabase(NavDatabase* database) {
  database_ = database;
  approach_.SetDatabase(database);
}

// The navigator keeps its own pointer, so it is told too. Other hooks do not replace recorder_:
// the track commands go on using the recorder made in the constructor.
void CKestraDoc::SetNavigationHooks(NavigationHooks* hooks) {
  hooks_ = hooks;
  nav_.SetHooks(hooks);
}

// Used at construction, on entering edit mode without the simulator and on switching the
// simulator. The last two also forget the receiver's variation straight afterwards.
void CKestraDoc::NavigationReset() {
  nav_.ResetNavigation();
  fix_.SetFix3D(true);
  supervisor_.ResetScanDwell();
}

// The test userFixes_ uses to see whether a fix is needed: by the active leg or by any plan entry,
// ignoring case. It can be called from SetUserFix with planLock already held and then takes the
// lock a second time.
bool CKestraDoc::FixInUse(std::string_view key) const {
  MutexLock lock(plans_.planLock);
  if (EqualsIgnoringCase(key, nav_.Leg().activeKey)) return true;
  if (const FlightPlan* plan = plans_.plan.get())
    for (size_t i = 0; i < plan->Count(); ++i)
      if (EqualsIgnoringCase(key, plan->EntryAt(i).id)) return true;
  return false;
}

const NavRecord* CKestraDoc::LookupRecord(std::string_view key) {
  MutexLock lock(plans_.planLock);
  return LookupRecordLocked(key);
}

std::unique_ptr<NavRecord> CKestraDoc::CopyOfRecord(std::string_view key) {
  MutexLock lock(plans_.planLock);
  const NavRecord* record = LookupRecordLocked(key);
  return record ? record->Clone() : nullptr;
}

const NavRecord* CKestraDoc::LookupRecordLocked(std::string_view key) {
  LookupSources sources;
  sources.plan = plans_.plan.get();
  // Leg() returns a temporary copy. This local keeps the key alive for the look-up and for the
  // comparison after it.
  const std::string activeKey = nav_.Leg().activeKey;
  sources.directTo = nav_.DirectToRecord();
  sources.activeKey = activeKey;
  sources.database = database_;
  const GeoPoint here = CurrentPosition();
  // Identifiers repeat around the world, so the look-up needs a place to choose by. Before the
  // first position the simulator's start stands in for the aircraft.
  sources.near = here.IsValid() ? here : SimStartRadians();
  sources.icaoLetter = IcaoLetter();
  sources.userFixes = &userFixes_;
  sources.planFixes = &planFixes_;
  sources.trueFromMagnetic = [this](double m) { return TrueFromMagnetic(m); };
  RecordLookup::Result result = RecordLookup::Lookup(key, sources);
  // A fresh record of the active waypoint replaces the document's copy of it.
  if (result.record && result.fromData && !activeKey.empty() && key == activeKey && nav_.DirectToRecord() &&
      activeKey == result.record->GetKey())
    nav_.ReplaceDirectToRecord(result.record->Clone());
  return result.record;
}

// The pilot's prefix goes before the database's letter, and only its first character counts: "LO"
// gives 'L'. The result is 0 when neither exists.
char CKestraDoc::IcaoLetter() const {
  if (!options_.icaoPrefix.empty()) return options_.icaoPrefix.front();
  return database_ ? database_->GetIcaoLetter() : 0;
}

// Leaves the plan, the direct-to record and the active key out of the sources. A plan copy of the
// same identifier could lie elsewhere and would otherwise answer for the place asked about.
// RunImport matches a file's waypoints through this.
const NavRecord* CKestraDoc::FindNear(std::string_view key, const GeoPoint& near) {
  MutexLock lock(plans_.planLock);
  LookupSources sources;
  sources.database = database_;
  const GeoPoint here = CurrentPosition();
  sources.near = near.IsValid() ? near : here.IsValid() ? here : SimStartRadians();
  sources.icaoLetter = IcaoLetter();
  sources.userFixes = &userFixes_;
  sources.planFixes = &planFixes_;
  sources.trueFromMagnetic = [this](double m) { return TrueFromMagnetic(m); };
  return RecordLookup::Lookup(key, sources).record;
}

// Reads the cursor back from the plan, because Insert and Remove decide where it ends up. Without
// a plan the title gets an empty identifier.
void CKestraDoc::TitleForCursor() {
  std::string cursor = plans_.plan ? plans_.plan->cursorId : std::string();
  nav_.UpdateTitle(IdentOfKey(cursor), kNoAngle);
}

void CKestraDoc::AppendToPlan(std::string_view key) {
  MutexLock lock(plans_.planLock);
  if (!plans_.plan) plans_.plan = std::make_unique<FlightPlan>(*this, options_.autoSequence);
  plans_.plan->Insert(key);
  TitleForCursor();
  SetPlanModified(true);
}

// The plan object stays when its last entry goes, so HasPlan can be true while CanSavePlan is
// false.
void CKestraDoc::RemoveFromPlan(std::string_view key) {
  MutexLock lock(plans_.planLock);
  if (plans_.plan) plans_.plan->Remove(key);
  TitleForCursor();
  SetPlanModified(true);
}

bool CKestraDoc::IsInPlan(std::string_view key) const {
  MutexLock lock(plans_.planLock);
  return plans_.plan && plans_.plan->Find(key);
}

// A key that is not in the plan is ignored, so this call cannot leave the cursor on a missing
// entry.
void CKestraDoc::SelectInPlan(std::string_view key) {
  MutexLock lock(plans_.planLock);
  if (!plans_.plan || !plans_.plan->Find(key)) return;
  plans_.plan->cursorId = key;
  nav_.UpdateTitle(IdentOfKey(std::string(key)), kNoAngle);
}

bool CKestraDoc::IsCursor(std::string_view key) const {
  MutexLock lock(plans_.planLock);
  return plans_.plan && plans_.plan->cursorId == key;
}

std::vector<std::unique_ptr<NavRecord>> CKestraDoc::PlanRecords() const {
  std::vector<std::unique_ptr<NavRecord>> list;
  MutexLock lock(plans_.planLock);
  bool directInPlan = false;
  const NavRecord* direct = nav_.DirectToRecord();
  if (const FlightPlan* plan = plans_.plan.get()) {
    for (size_t i = 0; i < plan->Count(); ++i) {
      const PlanEntry& e = plan->EntryAt(i);
      // Entries not yet resolved have nothing to draw. Positions in this list therefore need not
      // match the plan's indexes; PlanLegs keeps one row for each entry.
      if (!e.record) continue;
      list.push_back(e.record->Clone());
      // Compared by key, since the plan and the navigator hold separate copies. With A and B in
      // the plan and a direct-to B, the list is A, B and not A, B, B.
      if (direct && std::string_view(direct->GetKey()) == e.record->GetKey()) directInPlan = true;
    }
  }
  if (direct && !directInPlan) list.push_back(direct->Clone());
  return list;
}

std::vector<std::unique_ptr<NavRecord>> CKestraDoc::AdditionalRecords() const {
  std::vector<std::unique_ptr<NavRecord>> list;
  // Under the plan lock, as the record look-up that reads the same maps.
  MutexLock lock(plans_.planLock);
  for (const auto& [key, fix] : userFixes_.All()) list.push_back(fix->Clone());
  for (const auto& [key, fix] : planFixes_.All()) list.push_back(fix->Clone());
  return list;
}

std::vector<PlanLeg> CKestraDoc::PlanLegs() const {
  std::vector<PlanLeg> legs;
  MutexLock lock(plans_.planLock);
  if (const FlightPlan* plan = plans_.plan.get()) {
    legs.reserve(plan->Count());
    for (size_t i = 0; i < plan->Count(); ++i) {
      const PlanEntry& e = plan->EntryAt(i);
      // An entry without a record keeps its row with an empty position, so the index of a leg
      // equals the index of its plan entry.
      legs.push_back({e.id, e.state, e.altitude, e.record ? e.record->position : GeoPoint()});
    }
  }
  return legs;
}

bool CKestraDoc::HasPlan() const {
  MutexLock lock(plans_.planLock);
  return plans_.plan != nullptr;
}

bool CKestraDoc::PlanReversed() const {
  MutexLock lock(plans_.planLock);
  return plans_.plan && plans_.plan->reversed();
}

// The lock ends with the inner block, so the navigator starts over without this method still
// holding the plan.
void CKestraDoc::Reverse() {
  {
    MutexLock lock(plans_.planLock);
    if (!plans_.plan) return;
    plans_.plan->SetReversed(!plans_.plan->reversed());
  }
  nav_.ClearNavigation(true);
}

void CKestraDoc::ClearPlan() {
  // A waiting import goes as well; otherwise ResolvePlanEntries would bring a plan back after the
  // pilot had cleared it.
  pendingImport_.reset();
  {
    MutexLock lock(plans_.planLock);
    plans_.plan.reset();
  }
  nav_.ClearNavigation(true);
}

// A waiting import goes first once the database exists, and it replaces the present plan. Without
// a database it keeps waiting and the present plan is resolved as far as possible.
std::string CKestraDoc::ResolvePlanEntries(bool splitAtSpaces) {
  if (pendingImport_ && database_) {
    // Moved into a local because RunImport works on a reference and may call ClearPlan, which
    // empties pendingImport_. The import is thus used up by this one attempt, even when it fails.
    ExchangePlan plan = std::move(*pendingImport_);
    pendingImport_.reset();
    return RunImport(plan, pendingImportName_);
  }
  MutexLock lock(plans_.planLock);
  return kestra::ResolvePlanEntries(plans_.plan, database_ != nullptr, splitAtSpaces, *this, planFixes_);
}

void CKestraDoc::SetAutoSequence(bool on) {
  // The option serves plans made later; an existing plan holds its own setting and is told
  // separately.
  options_.autoSequence = on;
  MutexLock lock(plans_.planLock);
  if (plans_.plan) plans_.plan->SetAutoSequence(on);
}

// The arguments choose the action: an empty oldKey makes a new fix, an absent newName deletes the
// old one, and a name that is present but empty asks for a generated one. The repaint follows
// after the lock is released, and only on success.
std::string CKestraDoc::SetUserFix(std::string_view oldKey, std::optional<std::string_view> newName,
                                   const GeoPoint& position, bool isVrp, std::string* createdKey) {
  std::string error;
  {
    MutexLock lock(plans_.planLock);
    error = userFixes_.SetUserFix(oldKey, newName, position, isVrp, createdKey);
  }
  if (error.empty()) host_.RequestRepaint();
  return error;
}

bool CKestraDoc::AddLoadedUserFix(std::unique_ptr<FixRecord> fix) {
  MutexLock lock(plans_.planLock);
  return userFixes_.AddLoaded(std::move(fix));
}

// Returns the key instead of the record, because the key stays usable after the lock is released.
std::string CKestraDoc::MakeSystemFixAt(const GeoPoint& position, std::string_view name) {
  MutexLock lock(plans_.planLock);
  return planFixes_.MakeFixAt(position, name).GetKey();
}

void CKestraDoc::CreateFixAt(const GeoPoint& position) {
  std::string error = SetUserFix({}, std::string_view(), position, false);
  if (!error.empty()) {
    host_.MessageBox(error, LoadString(strings::kError), DocumentHost::Icon::kStop);
    return;
  }
  layers_.Reveal(kTypeFix, MapLayerSelection::Layer::kFix, kUsageLow);
}

// The type decides the cast, so each record class must match its type value. Any type other than
// VOR, NDB or fix is treated as an airport and keeps the full usage mask.
void CKestraDoc::RevealRecord(const NavRecord& record) {
  const int type = record.GetType();
  uint8_t usage = 0xFF;
  MapLayerSelection::Layer layer = MapLayerSelection::Layer::kAirport;
  if (type == kTypeVor) {
    layer = MapLayerSelection::Layer::kVor;
    usage = static_cast<const VorRecord&>(record).usage;
  } else if (type == kTypeNdb) {
    layer = MapLayerSelection::Layer::kNdb;
    usage = static_cast<const NdbRecord&>(record).usage;
  } else if (type == kTypeFix) {
    layer = MapLayerSelection::Layer::kFix;
    usage = static_cast<const FixRecord&>(record).usage;
  }
  layers_.Reveal(type, layer, usage);
  nav_.SetEditCursor(record.position);
  bool added = false;
  {
    // A copy joins the system fixes, so AdditionalRecords hands the record to the map. One with
    // the same key is left as it is, and no repaint is asked for then.
    MutexLock lock(plans_.planLock);
    if (!planFixes_.Find(record.GetKey())) {
      planFixes_.Add(record.Clone());
      added = true;
    }
  }
  if (added) host_.RequestRepaint();
}

void CKestraDoc::ToggleEditMode() {
  // Read before the switch, since EditMode() answers differently after it.
  const bool entering = !EditMode();
  nav_.SetEditMode(entering);
  if (entering) {
    // With the simulator running its navigation state is kept, and editing starts from the
    // simulated position. Otherwise the receiver's position is used, or the simulator's start when
    // there is none.
    if (!sim_.on) {
      NavigationReset();
      fix_.ForgetReceiverVariation();
    }
    sim_.headingMag = Simulator::kNoHeading;
    GeoPoint start = sim_.on ? sim_.position : fix_.GpsPosition();
    if (!start.IsValid()) start = SimStartRadians();
    nav_.SetEditCentre(start);
    nav_.SetEditCursor(start);
    sim_.trackMag = 0.0;
  }
  host_.EditModeChanged(entering);
  nav_.ClearNavigation(true);
}

int CKestraDoc::RelativeAltitude() const {
  RelativeAltitudeInputs in;
  in.editMode = EditMode();
  in.altMode = options_.altMode;
  in.groundSpeedKt = GroundSpeed();
  in.approachSetting = options_.approach;
  in.altitudeFt = Altitude();  // kNoAltitude is INT_MIN: absolute colours without an altitude
  // Qualified, because the member of the same name hides the free function.
  return kestra::RelativeAltitude(in);
}

// Gives degrees. Both coordinates must be set for the options to count; if either is unset, the
// pair comes from the database, or from the built-in fallback before the database is there.
void CKestraDoc::SimStartPosition(double& lat, double& lon) const {
  if (options_.simLat != kNotSet && options_.simLon != kNotSet) {
    lat = options_.simLat;
    lon = options_.simLon;
  } else if (database_) {
    database_->GetDefaultPosition(lat, lon);
  } else {
    lat = kFallbackDefaultLat;
    lon = kFallbackDefaultLon;
  }
}

// GeoPoint works in radians here, while settings and database give degrees: a latitude of 45
// becomes about 0.785.
GeoPoint CKestraDoc::SimStartRadians() const {
  double lat = 0, lon = 0;
  SimStartPosition(lat, lon);
  return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg);
}

int CKestraDoc::NearestAirportElevation(const GeoPoint& p) const {
  if (!database_ || !p.IsValid()) return kNoAltitude;
  std::unique_ptr<NavRecord> airport = FindNearestRecord(*database_, p, false);
  // The type bit is tested before the cast below, because only site records carry an elevation.
  if (!airport || !(airport->GetType() & kTypeSite)) return kNoAltitude;
  return static_cast<const ElevatedSiteRecord&>(*airport).elevation;
}

void CKestraDoc::SetSimulator(bool on) {
  NavigationReset();
  fix_.ForgetReceiverVariation();
  const GeoPoint start = SimStartRadians();
  const int elevation = on ? NearestAirportElevation(start) : kNoAltitude;
  // Starts 2000 ft above the airport, rounded up to the next hundred: 1234 ft gives 3333, then 33
  // * 100 = 3300, while 1200 ft gives exactly 3200. Integer division does the rounding. A missing
  // elevation is passed on untouched, as arithmetic on the marker would make a false altitude.
  nav_.SwitchSimulator(on, start, elevation == kNoAltitude ? kNoAltitude : (elevation + 2099) / 100 * 100);
  {
    // Sequencing starts over from the first entry.
    MutexLock lock(plans_.planLock);
    if (plans_.plan) plans_.plan->ResetStates();
  }
  nav_.ClearNavigation(true);
}

// Zero for both coordinates means no start of the pilot's own, so the database's default applies
// again.
void CKestraDoc::SetSimStartFromPreferences(double lat, double lon) {
  if (lat == 0.0 && lon == 0.0) lat = lon = kNotSet;
  double shownLat = 0, shownLon = 0;
  SimStartPosition(shownLat, shownLon);
  // Compares with the position in effect, not with the option. Confirming the preferences
  // unchanged therefore does not turn the database's default into a fixed setting.
  if (lat == shownLat && lon == shownLon) return;
  settings_.SetString("Options", "SimLon", CoordinateSetting(lon), true);
  options_.simLon = lon;
  settings_.SetString("Options", "SimLat", CoordinateSetting(lat), true);
  options_.simLat = lat;
  // A running simulator jumps to the new start at once, and the track gets a break so that the
  // jump is not taken for flown distance.
  if (sim_.on) nav_.PlaceSimulator(SimStartRadians());
  if (options_.tracking && hooks_) hooks_->MarkBreak();
}

// Must list the same commands as the cases of OnCommand; a new command has to be added in both
// places.
bool CKestraDoc::HandlesCommand(int command) const {
  switch (command) {
    case cmd::kAirportLayer: case cmd::kVorLayer: case cmd::kNdbLayer: case cmd::kFixLayer:
    case cmd::kSimulator: case cmd::kTurnLeft: case cmd::kTurnRight: case cmd::kShiftLeft:
    case cmd::kShiftRight: case cmd::kKeyQ: case cmd::kKeyA: case cmd::kKeyW: case cmd::kKeyS:
    case cmd::kKeyO: case cmd::kResumeNav: case cmd::kUp: case cmd::kDown: case cmd::kReversePlan:
    case cmd::kPlanClear: case cmd::kTrackEnable: case cmd::kTrackClear:
      return true;
    default:
      return false;
  }
}

// True means that the command is known here, not that it had an effect: the one-step turns return
// true even when edit mode or a stopped simulator makes them do nothing.
bool CKestraDoc::OnCommand(int command) {
  const bool simKeys = sim_.on && !EditMode();
  switch (command) {
    case cmd::kAirportLayer: layers_.ToggleAirportLayer(host_); host_.RequestRepaint(); return true;
    case cmd::kVorLayer: layers_.CycleNavaidLayer(MapLayerSelection::Layer::kVor, host_, settings_); host_.RequestRepaint(); return true;
    case cmd::kNdbLayer: layers_.CycleNavaidLayer(MapLayerSelection::Layer::kNdb, host_, settings_); host_.RequestRepaint(); return true;
    case cmd::kFixLayer: layers_.CycleNavaidLayer(MapLayerSelection::Layer::kFix, host_, settings_); host_.RequestRepaint(); return true;
    case cmd::kSimulator: ToggleSimulator(); return true;
    case cmd::kTurnLeft: sim_.ManualTurn(-5); return true;
    case cmd::kTurnRight: sim_.ManualTurn(5); return true;
    case cmd::kShiftLeft: if (simKeys) sim_.ManualTurn(-1); return true;
    case cmd::kShiftRight: if (simKeys) sim_.ManualTurn(1); return true;
    case cmd::kKeyQ: sim_.Climb(); return true;
    case cmd::kKeyA: sim_.Descend(); return true;
    case cmd::kKeyW: sim_.SpeedUp(); return true;
    case cmd::kKeyS: sim_.SlowDown(); return true;
    case cmd::kKeyO: sim_.ToggleAutoSteer(); return true;
    case cmd::kResumeNav: DirectTo("", "", kNoAltitude); return true;
    case cmd::kUp: StepActive(1); return true;
    case cmd::kDown: StepActive(-1); return true;
    case cmd::kReversePlan: Reverse(); return true;
    case cmd::kPlanClear:
      // A modified plan is offered for saving first; cancelling keeps it.
      if (planModified_ && !host_.SaveModifiedPlan()) return true;
      ClearPlan();
      SetPlanModified(false);
      return true;
    case cmd::kTrackEnable: ToggleTracking(); return true;
    case cmd::kTrackClear: recorder_->ClearTrack(); host_.RequestRepaint(); return true;
    default: return false;
  }
}

// Also answers for the save and export commands, whose availability depends on the plan and the
// track, though OnCommand does not carry them out.
bool CKestraDoc::UpdateCommand(int command, CommandUi& ui) {
  switch (command) {
    case cmd::kTrackEnable: ui.checked = options_.tracking; return true;
    case cmd::kTrackSaveAs:
    case cmd::kTrackExport: ui.enabled = recorder_->HasTrack(); return true;
    case cmd::kPlanSave:
    case cmd::kPlanSaveAs: ui.enabled = CanSavePlan(); return true;
    case cmd::kAirportLayer: ui.checked = layers_.IsLayerShown(MapLayerSelection::Layer::kAirport); return true;
    case cmd::kVorLayer: ui.checked = layers_.IsLayerShown(MapLayerSelection::Layer::kVor); return true;
    case cmd::kNdbLayer: ui.checked = layers_.IsLayerShown(MapLayerSelection::Layer::kNdb); return true;
    case cmd::kFixLayer: ui.checked = layers_.IsLayerShown(MapLayerSelection::Layer::kFix); return true;
    case cmd::kSimulator:
      ui.enabled = !EditMode();
      ui.checked = sim_.on;
      return true;
    case cmd::kReversePlan: {
      // One lock covers both answers, so the count and the direction belong to the same plan.
      MutexLock lock(plans_.planLock);
      ui.enabled = !EditMode() && plans_.plan && plans_.plan->Count() > 0;
      ui.checked = plans_.plan && plans_.plan->reversed();
      return true;
    }
    default: return false;
  }
}

// The option changes first and the recorder gets the new value. The destructor hands the choice on
// to be written back to the settings.
void CKestraDoc::ToggleTracking() {
  options_.tracking = !options_.tracking;
  recorder_->TrackingSwitched(options_.tracking);
}

std::string CKestraDoc::ExpandRoute(std::string_view text, std::vector<std::string>& result) {
  // The expansion makes fixes where airways cross.
  MutexLock lock(plans_.planLock);
  // Both callbacks run with planLock held, and LookupRecord takes it again. Without a database the
  // airway search returns an empty list.
  RouteExpander expander([this](std::string_view key) { return LookupRecord(key); },
                         [this](std::string_view name) {
                           std::vector<std::string> routes;
                           if (database_) database_->BinarySet().FindAirwayRoutes(name, routes);
                           return routes;
                         },
                         planFixes_);
  expander.SetDataExpired(database_ && database_->BinarySet().AnyFileExpired());
  return expander.ExpandRoute(text, result);
}

std::string CKestraDoc::SetRouteText(std::string_view text, bool splitAtSpaces, bool newPlan) {
  std::string error;
  {
    MutexLock lock(plans_.planLock);
    error = kestra::SetRouteText(plans_.plan, text, splitAtSpaces, newPlan, options_.autoSequence,
                                 database_ != nullptr, *this, planFixes_);
  }
  // Marked even after an error, since the attempt may have changed the plan. Callers that load a
  // file clear the mark afterwards.
  SetPlanModified(true);
  return error;
}

std::string CKestraDoc::EnterRouteText() {
  MutexLock lock(plans_.planLock);
  return plans_.plan ? RouteEditText(*plans_.plan) : std::string();
}

std::string CKestraDoc::OpenPlanFile(const std::string& path) {
  ClearPlan();
  std::string error = PlanFile::Read(
      path, [this](std::string_view key) { return LookupRecord(key); },
      [this](const std::string& text) { return SetRouteText(text, false, true); });
  // Has to follow the read, because SetRouteText marked the plan as modified while it was being
  // filled from the file.
  SetPlanModified(false);
  if (!error.empty()) {
    // The read may have failed after part of the plan was made, and a half-read route must not
    // stay active.
    ClearPlan();
    return error;
  }
  nav_.ClearNavigation(true);
  return {};
}

// The text is made under the lock, but the disk is written after its release, so a slow drive does
// not hold up the map's thread. The modified mark is cleared only once the write has succeeded.
std::string CKestraDoc::SavePlanFile(const std::string& path) {
  std::string text;
  {
    MutexLock lock(plans_.planLock);
    if (!plans_.plan || plans_.plan->Count() == 0) return LoadString(strings::kNoPlanToSave);
    text = PlanFile::WriteText(*plans_.plan, [this](const std::string& key) -> std::optional<GeoPoint> {
      MutexLock held(plans_.planLock);  // held already: the analysis does not see into the call
      // User fixes are asked before system fixes. A key in neither list gives no position, as with
      // a waypoint known only to the database.
      if (const NavRecord* fix = userFixes_.Find(key)) return fix->position;
      if (const NavRecord* fix = planFixes_.Find(key)) return fix->position;
      return std::nullopt;
    });
  }
  if (std::error_code error; !WriteFileAtomically(path, text, error)) return FileErrorText("write", path, error);
  SetPlanModified(false);
  return {};
}

std::string CKestraDoc::ImportPlan(ExchangePlan plan, const std::string& fileName) {
  // Must come before the plan is stored below, because ClearPlan also empties pendingImport_.
  ClearPlan();
  SetPlanModified(false);
  if (!database_) {
    pendingImport_ = std::move(plan);
    pendingImportName_ = fileName;
    return {};
  }
  return RunImport(plan, fileName);
}

// Works in steps that depend on each other: match the waypoints, make the new user fixes, build
// the plan from text, then put the matched records into its entries. An error in making a fix or
// the plan undoes the fixes made so far.
std::string CKestraDoc::RunImport(const ExchangePlan& plan, const std::string& fileName) {
  MatchSources sources;
  sources.find = [this](std::string_view key, const GeoPoint& near) { return FindNear(key, near); };
  sources.ownFixAt = [this](const GeoPoint& p) -> const NavRecord* {
    MutexLock lock(plans_.planLock);
    // The pilot's own fixes are searched first, so at a shared place their name is used instead of
    // a system name.
    for (const auto& [key, fix] : userFixes_.All())
      if (SamePlace(fix->position, p)) return fix.get();
    return planFixes_.FindAt(p);
  };
  sources.isOwnFix = [this](std::string_view key) {
    MutexLock lock(plans_.planLock);
    return userFixes_.Find(key) != nullptr || planFixes_.Find(key) != nullptr;
  };
  sources.userFixTaken = [this](std::string_view key) {
    MutexLock lock(plans_.planLock);
    return userFixes_.Find(key) != nullptr;
  };
  sources.icaoLetter = IcaoLetter();
  std::vector<WaypointMatch> matches = WaypointMatcher(std::move(sources)).Match(plan);

  // The new user fixes first, so that the plan's lines find them; taken back on an error.
  std::vector<std::string> made;
  auto takeBack = [&] {
    // The plan goes first: a fix that the plan still uses counts as in use for FixInUse, which
    // could stop its deletion.
    ClearPlan();
    for (const std::string& key : made) SetUserFix(key, std::nullopt, GeoPoint(), false);
  };
  for (const WaypointMatch& m : matches) {
    // A waypoint that returns later in the file shares the fix made the first time, so it must not
    // be created again.
    if (m.outcome != WaypointMatch::Outcome::kNewUserFix || m.sameFixAsBefore) continue;
    // SetUserFix takes the bare name, so the two characters of the "U." prefix are cut off:
    // "U.LAKE" becomes "LAKE".
    if (std::string error = SetUserFix({}, m.key.substr(2), m.position, false); !error.empty()) {
      takeBack();
      return IdentOfKey(m.key) + ": " + error;
    }
    // Noted only after success, so that taking back deletes the fixes of this import and leaves
    // the pilot's earlier ones alone.
    made.push_back(m.key);
  }
  const std::string text = PlanTextOf(matches);
  if (text.empty()) return fileName + ": none of its waypoints could be used\n" + ImportListText(fileName, plan, matches);
  if (std::string error = SetRouteText(text, false, true); !error.empty()) {
    takeBack();
    return error;
  }
  // Lines hold keys only: where a key is found again nearer the aircraft than the record the
  // file meant, the plan keeps the file's record.
  EditPlan([&](FlightPlan* flightPlan) {
    if (!flightPlan) return;
    size_t entry = 0;
    for (const WaypointMatch& m : matches) {
      // Waypoints left out have no plan entry and must not advance the counter. With A used, B
      // left out and C used, C belongs to entry 1.
      if (m.outcome == WaypointMatch::Outcome::kLeftOut) continue;
      if (entry >= flightPlan->Count()) break;
      PlanEntry& e = flightPlan->EntryAt(entry++);
      // The key is compared too, so a record cannot land on another waypoint's entry if the two
      // lists should get out of step. An entry already at the same place keeps its record.
      if (m.record && e.id == m.key && (!e.record || !SamePlace(e.record->position, m.record->position)))
        e.record = m.record->Clone();
    }
  });
  SetPlanModified(false);
  nav_.ClearNavigation(true);
  host_.MessageBox(ImportListText(fileName, plan, matches), fileName, DocumentHost::Icon::kInformation);
  return {};
}

// With notes the other file lacks part of the plan, so the plan stays modified and the pilot is
// still offered to save it.
void CKestraDoc::PlanWritten(const std::string& notes, const std::string& fileName) {
  SetPlanModified(!notes.empty());
  if (!notes.empty()) host_.MessageBox(notes, fileName, DocumentHost::Icon::kInformation);
}

std::string CKestraDoc::ExportPlan(ExchangePlan& out) {
  MutexLock lock(plans_.planLock);
  if (!plans_.plan || plans_.plan->Count() == 0) return LoadString(strings::kNoPlanToSave);
  // The callback tells the pilot's and the system's fixes from database waypoints, so the export
  // can treat the two kinds differently.
  return ExchangePlanOf(*plans_.plan, [this](std::string_view key) {
    MutexLock held(plans_.planLock);  // held already: the analysis does not see into the call
    return userFixes_.Find(key) != nullptr || planFixes_.Find(key) != nullptr;
  }, out);
}

// The document's mark and the host's must agree, so changes go through here instead of setting
// planModified_ directly.
void CKestraDoc::SetPlanModified(bool modified) {
  planModified_ = modified;
  host_.SetModified(modified);
}

bool CKestraDoc::CanSavePlan() const {
  MutexLock lock(plans_.planLock);
  return plans_.plan && plans_.plan->Count() > 0;
}

}  // namespace kestra
