/*
 * Carries the preferences from the document, the process state and the view into the sheet's
 * values, and back again on OK. The constructor takes the snapshot `initial_`; Apply later
 * compares against it to tell edited fields from untouched ones, so one object serves one opening
 * of the sheet. Apply updates the live options first, stores them through StoreOptions, then has
 * the view rebuild what changed and saves the settings once at the end. It does no range checks of
 * its own, so the values have to have passed CheckPreferencePage before.
 */
#include "app/dialogs/PreferencesCycle.h"

#include <cctype>
#include <cstdio>

#include "core/Numbers.h"
#include "core/PathName.h"
#include "core/ProcessState.h"
#include "core/TextCase.h"
#include "core/Units.h"
#include "display/common/DisplayFonts.h"
#include "display/common/SchemeChoice.h"
#include "nav/CKestraDoc.h"
#include "navdb/BinaryDatabaseFile.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/NavDatabase.h"
#include "plugins/VantaModule.h"

namespace kestra {

namespace {

constexpr const char* kSection = "Options";

// The page active when the sheet last ended with OK; -1 until then. One per run.
int lastPreferencesPage = -1;

// Six decimals with the trailing zeros cut: 47.5 prints as "47.500000" and ends as "47.5", while
// 10 prints as "10.000000" and ends as "10". The point stops the loop, so zeros of the whole part
// survive.
std::string DegreesText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  std::string s = text;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

PreferencesCycle::PreferencesCycle(CKestraDoc& doc, SettingsStore& settings, ColorTable& colors,
                                   PreferenceView& view)
    : doc_(doc), settings_(settings), colors_(colors), view_(view) {
  schemes_ = SchemeChoice::Entries(ProcessState::Get().DataSearchPath());
  const DocumentOptions& o = doc_.Options();
  PreferenceValues& v = initial_;

  // An empty stored port means auto-set; PortSettingOf writes the same empty text back.
  v.autoSetPort = o.port.empty();
  SplitPortSetting(o.port, v.port, v.speed);
  v.ignoreMagVar = o.ignoreMagVar != 0;
  // -1 stands for obstacles switched off. The field then shows 5, and Apply writes -1 again unless
  // the box is checked.
  v.obstaclesShown = o.minObsHt != -1;
  v.minObsHt = v.obstaclesShown ? o.minObsHt : 5;
  v.gsUnit = o.gsUnit;
  v.altUnit = o.altUnit;
  // Stays -1 when the view's page is not among the offered ones, and Apply hands that -1 on to the
  // view; the range below works the same way.
  v.defaultPage = -1;
  for (const prefs::Choice& page : prefs::kDefaultPages)
    if (page.value == view_.DefaultPage()) v.defaultPage = page.value;
  v.defaultRange = -1;
  for (const prefs::Choice& range : prefs::kDefaultRanges)
    if (range.value == view_.DefaultRange()) v.defaultRange = range.value;

  v.autoSequence = o.autoSequence;
  v.showHints = ProcessState::Get().showHints.load();
  v.icon = o.icon;
  v.autozoom = o.autozoom;
  v.autoview = o.autoview;
  v.rotateNavaids = o.rotateNavaids;
  v.highNavaids = o.highNavaids;
  v.vrpNavaids = o.vrpNavaids;
  v.gearWarning = o.gearWarning;
  v.approach = o.approach;
  v.autoApprMode = o.autoApprMode != 0;
  // One stored number holds both the switch and the altitude: 0 is off, anything else is the
  // altitude. When off, the field shows 2000.
  v.intelliAirspace = o.intelliBdryAlt != 0;
  v.intelliAltitude = v.intelliAirspace ? o.intelliBdryAlt : 2000;
  v.approachGuidance = o.approachMode;
  v.privateAirports = o.displayPrivAirports != 0;
  v.flightLog = o.logEnable != 0;
  v.flightLogSpeed = o.logStartVal;

  v.icaoPrefix = o.icaoPrefix;
  v.scheme = schemes_[SchemeChoice::SelectedIndex(schemes_, o.schemeFile)];
  // The exact position is kept beside its rounded text, because ApplySimStart falls back on it for
  // fields nobody edited.
  doc_.SimStartPosition(shownSimLat_, shownSimLon_);
  v.simLat = DegreesText(shownSimLat_);
  v.simLon = DegreesText(shownSimLon_);
  const FontSettings fonts = FontSettings::Read(settings_);
  v.fontFace = fonts.face;
  // Any stored size class other than small or large is shown as Normal.
  v.fontSize = fonts.sizeClass == FontSettings::kSmall || fonts.sizeClass == FontSettings::kLarge ? fonts.sizeClass
                                                                                                   : FontSettings::kNormal;

  v.mapMask = o.mapMask;
  v.mapPref = o.mapPref;
  v.altMode = o.altMode;
  v.displayPages = o.displayPages;

  v.gyroConn = ProcessState::Get().gyroConnected.load();
  v.viaGyro = o.viaGyro;
  v.portGyro = o.portGyro;
  v.baudGyro = o.baudGyro;
  v.pluginLoaded = doc_.AttitudeModuleLoaded();
  v.pluginVersion = doc_.AttitudeModule() ? doc_.AttitudeModule()->VersionText() : "n/a";
  // With the whole path: the pilot mends the file there.
  if (const VantaModule* module = doc_.AttitudeModule(); module && !module->IsLoaded()) v.pluginProblem = module->Problem();
  v.traffic = doc_.Traffic().Options();
}

// The names follow the order of the files in the set; without a database the list is empty.
std::vector<std::string> PreferencesCycle::DatabaseNames() const {
  std::vector<std::string> names;
  NavDatabase* database = doc_.Database();
  if (!database) return names;
  const BinaryDatabaseSet& set = database->BinarySet();
  for (size_t i = 0; i < set.FileCount(); ++i) {
    std::string name = BaseName(set.File(i)->Path());
    // "europe.NG2" becomes "europe"; a file called just ".ng2" keeps its name, so no entry turns
    // out empty.
    if (name.size() > 4 && EndsWithIgnoringCase(name, ".ng2")) name.resize(name.size() - 4);
    names.push_back(name);
  }
  return names;
}

// Database names win over identifiers, so a text matching both gives the database's default
// position. The result is degrees as text, in the same form the constructor gives the latitude and
// longitude fields.
std::optional<std::pair<std::string, std::string>> PreferencesCycle::StartPositionOf(const std::string& text) const {
  if (text.empty()) return std::nullopt;
  for (const std::string& name : DatabaseNames()) {
    if (!EqualsIgnoringCase(name, text)) continue;
    double lat = 0, lon = 0;
    // Database() cannot be null here: without one DatabaseNames returns an empty list and the loop
    // never runs.
    doc_.Database()->BinarySet().GetDefaultPosition(lat, lon, name);
    return std::make_pair(DegreesText(lat), DegreesText(lon));
  }
  const std::string ident = AsciiUpper(text);
  // The prefixes are tried in this order and the first record with a valid position wins, so "abc"
  // is looked up as "a.ABC" before "v.ABC". A record without a valid position does not end the
  // search.
  for (const char* prefix : {"a.", "v.", "n.", "f."}) {
    const NavRecord* record = doc_.LookupRecord(prefix + ident);
    if (record && record->position.IsValid())
      return std::make_pair(DegreesText(record->position.lat * kDegPerRad),
                            DegreesText(record->position.lon * kDegPerRad));
  }
  return std::nullopt;
}

// The page of the last OK takes precedence over the plug-in page. 0 is a real page, hence the test
// for >= 0 and -1 as "none yet".
int PreferencesCycle::OpeningPage(bool pluginLoaded) {
  if (lastPreferencesPage >= 0) return lastPreferencesPage;
  return pluginLoaded ? kPrefPlugIn : kPrefPort;
}

void PreferencesCycle::ResetLastPage() { lastPreferencesPage = -1; }

void PreferencesCycle::ApplyPort(const PreferenceValues& values) {
  const std::string setting = PortSettingOf(values);
  // An unchanged setting returns early, so confirming the sheet does not disturb the port in use.
  // Case is ignored: "com3:,4800,n,8,1" equals "COM3:,4800,N,8,1".
  if (EqualsIgnoringCase(setting, doc_.Options().port)) return;
  doc_.Options().port = setting;
  settings_.SetString(kSection, "Port", setting, true);
  // The next tick opens the new port (or starts the scan over from its first entry).
  doc_.Supervisor().UsePortSetting(setting);
}

void PreferencesCycle::ApplySimStart(const PreferenceValues& values) {
  // Untouched fields keep the exact position shown, so opening and confirming moves nothing.
  double lat = shownSimLat_, lon = shownSimLon_;
  // The texts are compared, not the numbers: a position of 47.12345678 is shown as "47.123457",
  // and parsing that back would shift it slightly.
  if (values.simLat != initial_.simLat) TryParseDouble(values.simLat, lat);
  if (values.simLon != initial_.simLon) TryParseDouble(values.simLon, lon);
  doc_.SetSimStartFromPreferences(lat, lon);
}

// The order matters: changes are detected before the old options are overwritten, StoreOptions
// runs once the options it reads are set, and the view is refreshed after that.
void PreferencesCycle::Apply(const PreferenceValues& v, int activePage) {
  lastPreferencesPage = activePage;
  DocumentOptions& o = doc_.Options();

  view_.SetDefaultPageAndRange(v.defaultPage, v.defaultRange);
  ApplyPort(v);

  o.ignoreMagVar = v.ignoreMagVar ? 1 : 0;
  o.minObsHt = v.obstaclesShown ? v.minObsHt : -1;
  o.gsUnit = v.gsUnit;
  o.altUnit = v.altUnit;

  // Has to be taken before o.autoSequence is overwritten below; the document is told only of a
  // real change.
  const bool autoSequenceChanged = o.autoSequence != v.autoSequence;
  ProcessState::Get().showHints.store(v.showHints);
  o.icon = v.icon;
  o.autozoom = v.autozoom;
  o.autoview = v.autoview;
  o.rotateNavaids = v.rotateNavaids;
  o.highNavaids = v.highNavaids;
  o.vrpNavaids = v.vrpNavaids;
  o.gearWarning = v.gearWarning;
  o.approach = v.approach;
  o.autoSequence = v.autoSequence;
  o.autoApprMode = v.autoApprMode ? 1 : 0;
  o.intelliBdryAlt = v.intelliAirspace ? v.intelliAltitude : 0;
  o.approachMode = v.approachGuidance;
  o.displayPrivAirports = v.privateAirports ? 1 : 0;
  o.logEnable = v.flightLog ? 1 : 0;
  o.logStartVal = v.flightLogSpeed;
  // The sheet has one speed field, so it sets both the start and the end value of the log.
  o.logEndVal = v.flightLogSpeed;
  // Reads back from `o`, so it must follow the assignments of the log values and units above.
  doc_.Recorder().Log().SetSettings({o.logEnable != 0, o.logStartVal, o.logEndVal, o.Unit()});
  // Only a changed feature mask makes the view rebuild the map; mapPref and altMode alone do not.
  const bool mapChanged = o.mapMask != v.mapMask;
  o.mapMask = v.mapMask;
  o.mapPref = v.mapPref;
  o.altMode = v.altMode;
  if (autoSequenceChanged) doc_.SetAutoSequence(v.autoSequence);

  // The module's port is closed when it is switched off or moved; the link supervision opens
  // it again from the stored settings.
  const bool reopenModule = v.pluginLoaded && (v.gyroConn == 0 || v.portGyro != o.portGyro || v.baudGyro != o.baudGyro);
  // While the module is not loaded its stored connection, port and speed are left alone, so they
  // are still there when it loads again.
  if (v.pluginLoaded) {
    ProcessState::Get().gyroConnected.store(v.gyroConn);
    o.viaGyro = v.viaGyro;
    o.portGyro = v.portGyro;
    o.baudGyro = v.baudGyro;
  }

  o.displayPages = v.displayPages;
  o.icaoPrefix = v.icaoPrefix;
  StoreOptions();
  // Closing comes after StoreOptions, so a reopening finds the new port and speed already stored.
  if (reopenModule) doc_.CloseAttitudePort();

  ApplySimStart(v);
  // Written to the settings and also handed to the running traffic part, as traffic options are
  // not among those StoreOptions covers.
  v.traffic.Write(settings_);
  doc_.Traffic().SetOptions(v.traffic);

  // The entry shown for an unset scheme is "<Default>": only a new choice is stored.
  const bool schemeChanged = v.scheme != initial_.scheme &&
                             SchemeChoice::Apply(settings_, colors_, v.scheme, ProcessState::Get().DataSearchPath());
  if (schemeChanged) o.schemeFile = v.scheme;

  FontSettings fonts;
  fonts.face = v.fontFace;
  fonts.sizeClass = v.fontSize;
  const bool fontsChanged = FontSettings::Apply(settings_, fonts);

  view_.ReadOptions();
  if (mapChanged) view_.RebuildMap();
  // If both fonts and scheme changed, only RebuildFonts is called.
  if (fontsChanged) view_.RebuildFonts();
  else if (schemeChanged) view_.RebuildColours();
  // One write for the whole sheet, so a confirmed change survives a crash of the program.
  settings_.Save();
}

// Writes from the live options, not from the sheet's values, and takes the hints and the module
// connection from ProcessState; Apply must therefore update both first. The receiver's port is not
// among the keys, as ApplyPort stores it itself. A new option needs its key here and its lines in
// the constructor and Apply.
void PreferencesCycle::StoreOptions() {
  const DocumentOptions& o = doc_.Options();
  auto integer = [this](const char* key, int value) { settings_.SetInt(kSection, key, value, true); };
  integer("DisplayPages", o.displayPages);
  integer("Icon", o.icon);
  integer("ShowHints2", ProcessState::Get().showHints.load());
  integer("Autozoom", o.autozoom);
  integer("Autoview", o.autoview);
  integer("RotateNavaids", o.rotateNavaids);
  integer("HighNavaids", o.highNavaids);
  integer("VRPNavaids", o.vrpNavaids);
  integer("GearWarning", o.gearWarning);
  integer("Approach", o.approach);
  integer("AutoSequence", o.autoSequence);
  integer("ApprMode", o.approachMode);
  integer("MapMask2", o.mapMask);
  integer("MapPref", o.mapPref);
  integer("IntelliBdryAlt", o.intelliBdryAlt);
  integer("ViaGyro", o.viaGyro);
  integer("GyroConn", ProcessState::Get().gyroConnected.load());
  integer("AutoApprMode", o.autoApprMode);
  integer("IgnoreMagVar", o.ignoreMagVar);
  integer("MinObsHt", o.minObsHt);
  integer("GsUnit", o.gsUnit);
  integer("AltUnit", o.altUnit);
  integer("DisplayPrivAirports", o.displayPrivAirports);
  integer("LogEnable", o.logEnable);
  integer("LogStartVal", o.logStartVal);
  integer("LogEndVal", o.logEndVal);
  integer("AltMode", o.altMode);
  settings_.SetString(kSection, "PortGyro", o.portGyro, true);
  settings_.SetString(kSection, "BaudGyro", o.baudGyro, true);
  settings_.SetString(kSection, "IcaoPrefix", o.icaoPrefix, true);
}

}  // namespace kestra
