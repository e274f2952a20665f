#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "display/common/DisplayPage.h"
#include "nav/DocumentOptions.h"
#include "traffic/TrafficOptions.h"

namespace kestra {

// The pages of the preferences sheet, in the order their tabs appear. The plug-in page keeps
// its place even while the sheet has no such page.
enum PreferencePage : int { kPrefPort = 0, kPrefSwitches, kPrefAdvanced, kPrefMap, kPrefPages, kPrefPlugIn, kPrefTraffic };
inline constexpr int kPreferencePageCount = 7;

// What the preferences sheet shows, one member per control, filled from the document and the
// view before the sheet opens and read back on OK only.
struct PreferenceValues {
  // "Pref1": receiver port, units, obstacles, default page and range.
  bool autoSetPort = true;
  std::string port;   // "COM3"
  std::string speed;  // "4800"
  bool ignoreMagVar = false;
  bool obstaclesShown = true;  // "Min. Obs. Display Height" checked
  int minObsHt = 5;            // hundreds of feet
  int gsUnit = 0;              // 0 knot, 1 mph, 2 kph
  int altUnit = 0;             // 0 feet, 1 meter
  int defaultPage = kPageEfis; // -1: none of the offered pages
  int defaultRange = 65;       // -1: none of the offered ranges

  // "Prefs2": display, navigation and logging switches.
  bool autoSequence = false;
  bool showHints = true;
  bool icon = false;
  bool autozoom = true;
  bool autoview = true;
  bool rotateNavaids = true;
  bool highNavaids = false;
  bool vrpNavaids = false;
  bool gearWarning = false;
  int approach = 75;  // knots
  bool autoApprMode = true;
  bool intelliAirspace = false;
  int intelliAltitude = 2000;  // feet
  bool approachGuidance = true;
  bool privateAirports = false;
  bool flightLog = true;
  int flightLogSpeed = -1;

  // "Prefs3": ICAO prefix, colour scheme, simulator start, fonts.
  std::string icaoPrefix;
  std::string scheme;  // the entry chosen from the scheme list
  std::string simLat;  // decimal degrees as typed
  std::string simLon;
  std::string simPlace;       // the database or identifier typed for the start, empty for none
  bool simPlaceFound = true;  // and whether it names a place
  std::string fontFace;
  int fontSize = 0;  // -1 Small, 0 Normal, 1 Large

  // "Map": base-map features and terrain mode.
  int mapMask = 0x7FE07FE;
  int mapPref = 0;
  int altMode = 0;

  // "Pages": bit n set hides page n from Next Page.
  int displayPages = 128;

  // "Plug-In": the attitude module; its values count only while its library is loaded.
  bool pluginLoaded = false;
  std::string pluginVersion;  // "1.0", "proc-err" or "n/a"
  std::string pluginProblem;  // why the library was refused or switched off; empty otherwise
  int gyroConn = 0;
  int viaGyro = 0;
  std::string portGyro;
  std::string baudGyro;

  // "Traffic": where the traffic comes from, the altitude band shown, the alerts.
  TrafficOptions traffic;
};

// The lists and rules of the sheet's controls.
namespace prefs {

inline constexpr std::array<const char*, 9> kPorts = {"COM1", "COM2", "COM3", "COM4", "COM5",
                                                      "COM6", "COM7", "COM8", "COM9"};
inline constexpr std::array<const char*, 6> kSpeeds = {"4800", "9600", "14400", "38400", "57600", "115200"};
inline constexpr std::array<const char*, 3> kDistanceUnits = {"knot", "mph", "kph"};
inline constexpr std::array<const char*, 2> kAltitudeUnits = {"feet", "meter"};
inline constexpr std::array<const char*, 3> kFontSizes = {"Small", "Normal", "Large"};

struct Choice {
  const char* text;
  int value;
};
inline constexpr std::array<Choice, 5> kDefaultPages = {
    {{"Map", kPageMap}, {"Map+HSI", kPageMapHsi}, {"HSI", kPageHsi}, {"EFIS", kPageEfis}, {"North-Up", kPageNorthUp}}};
inline constexpr std::array<Choice, 3> kDefaultRanges = {{{"25 nm", 25}, {"40 nm", 40}, {"65 nm", 65}}};

// The check boxes of the "Pages" page: a checked box clears the page's bit.
inline constexpr std::array<Choice, 8> kViewablePages = {{{"Track-Up Map", kPageMap},
                                                         {"Track-Up Map+HSI", kPageMapHsi},
                                                         {"HSI", kPageHsi},
                                                         {"EFIS", kPageEfis},
                                                         {"Satellite Info", kPageSatellite},
                                                         {"North-Up Map", kPageNorthUp},
                                                         {"Flight-Plan Info", kPageFlightPlan},
                                                         {"Nearest-Airport", kPageNearest}}};

// The base-map features of the "Map" page: the feature's bit of "MapMask2", its label's bit
// (17 and up in the same order) and whether the label box is offered.
struct MapFeature {
  const char* text;
  int bit;
  int labelBit;
  bool labelShown;
};
inline constexpr int kMapOffBit = 0;  // set: no base map
inline constexpr std::array<MapFeature, 8> kMapFeatures = {{{"Lakes/Res", 1, 17, true},
                                                           {"Rivers (major)", 2, 18, true},
                                                           {"Rivers", 3, 19, true},
                                                           {"Roads (major)", 4, 20, false},
                                                           {"Roads", 5, 21, false},
                                                           {"Railroads", 6, 22, false},
                                                           {"Populated", 7, 23, true},
                                                           {"Elevation", 8, 24, true}}};

// The "Traffic" page's choices.
inline constexpr std::array<Choice, 3> kTrafficSources = {{{"None", 0}, {"The receiver's port", 1}, {"A port of its own", 2}}};
inline constexpr std::array<Choice, 4> kTrafficBands = {
    {{"All altitudes", 0}, {"Within 2700 ft", 2700}, {"Within 5000 ft", 5000}, {"Within 9900 ft", 9900}}};
// Ports traffic boxes send on: a GDL 90 box (Stratux, SkyEcho), Stratux's FLARM-style sentences,
// a FLARM on a second serial port.
inline constexpr std::array<const char*, 3> kTrafficPorts = {"gdl90://:4000", "tcp://192.168.10.1:2000",
                                                             "COM2:,19200,N,8,1"};

// Limits of the number fields.
inline constexpr int kApproachMin = 50, kApproachMax = 200;
inline constexpr int kIntelliMin = 0, kIntelliMax = 99999;
inline constexpr int kLogSpeedMin = -1, kLogSpeedMax = 99999;
inline constexpr int kMinObsMin = 0, kMinObsMax = 999;

}  // namespace prefs

// The port and speed shown for a "Port" setting: the text before ":" and the text between
// ":," and the next ",". A setting without that form (a network or file source) is the port
// as a whole with no speed.
void SplitPortSetting(const std::string& setting, std::string& port, std::string& speed);
// The "Port" setting for the sheet's choice: empty when auto-set, otherwise
// "<port>:,<speed>,N,8,1", or the port alone when it names a source without a speed.
std::string PortSettingOf(const PreferenceValues& values);
// The port name as it goes into the setting: serial port names are upper case, network and
// file sources keep their letters.
std::string NormalisePortName(std::string_view text);

// The error the pilot sees on leaving a page (or on OK), empty when the page may be left:
// port and speed both chosen unless auto-set (and for a connected attitude module), numbers
// in range, at least one page shown.
std::string CheckPreferencePage(int page, const PreferenceValues& values);
// The first page whose check fails, or -1.
int FirstFailingPage(const PreferenceValues& values, std::string* error = nullptr);

// The sheet's "framework range message" for a number field.
std::string NumberRangeMessage(int low, int high);
// The Plug-In page's refusal of the receiver's own port for the attitude module.
std::string SharedPortMessage(const std::string& port);

}  // namespace kestra
