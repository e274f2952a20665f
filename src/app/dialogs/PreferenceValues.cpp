/*
 * Turns a stored port setting into the sheet's port and speed and back, and judges whether a
 * page's values may be accepted. An empty string means "no error" throughout, so checks chain by
 * returning the first non-empty message. FirstFailingPage runs CheckPreferencePage over the pages
 * in tab order. Port names are compared and stored only after NormalisePortName, so differing case
 * or stray blanks do not make two serial ports out of one.
 */
#include "app/dialogs/PreferenceValues.h"

#include <cctype>

#include "core/Numbers.h"
#include "core/StringTable.h"
#include "core/TextCase.h"
#include "core/ValueRange.h"
#include "gps/PortName.h"

namespace kestra {

namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

std::string CheckNumber(int value, int low, int high) {
  return InRange(value, low, high) ? std::string() : NumberRangeMessage(low, high);
}

// Only the message of ReadValue is passed on; the number it reads is dropped, since the sheet
// keeps these fields as typed text.
std::string CheckValue(const char* name, const std::string& text, const ValueRange& range) {
  double value = 0;
  return ReadValue(name, text, range, value);
}

// A port with a speed: both chosen, and the speed a number a serial line can run at.
std::string CheckPortAndSpeed(const std::string& port, const std::string& speed) {
  // Normalising first makes a port of blanks count as not chosen.
  if (NormalisePortName(port).empty() || speed.empty()) return LoadString(strings::kSelectPortAndBaud);
  return CheckValue("Speed", speed, ranges::kSerialSpeedBaud);
}

}  // namespace

void SplitPortSetting(const std::string& setting, std::string& port, std::string& speed) {
  const size_t marker = setting.find(":,");
  if (marker == std::string::npos) {
    port = setting;
    speed.clear();
    return;
  }
  port = setting.substr(0, marker);
  const size_t start = marker + 2;
  // Without a second comma the speed runs to the end of the text: "COM3:,4800" also gives "4800".
  const size_t end = setting.find(',', start);
  speed = setting.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string NormalisePortName(std::string_view text) {
  std::string name(text);
  // Trimmed: a blank typed after the name is not part of it.
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.erase(name.begin());
  // A ':' or '/' marks a network or file source, whose letters must stay as typed; " com3 " has
  // neither and becomes "COM3".
  if (name.find_first_of(":/") != std::string::npos) return name;
  return AsciiUpper(name);
}

std::string PortSettingOf(const PreferenceValues& values) {
  if (values.autoSetPort) return {};
  const std::string port = NormalisePortName(values.port);
  // Both conditions are needed: a source such as "COM2:,19200,N,8,1" typed whole is kept as it is,
  // while a given speed always leads to the serial form below.
  if (values.speed.empty() && port.find_first_of(":/") != std::string::npos) return port;
  return port + ":," + values.speed + ",N,8,1";
}

std::string NumberRangeMessage(int low, int high) {
  return "Please enter a number from " + std::to_string(low) + " to " + std::to_string(high) + ".";
}

std::string SharedPortMessage(const std::string& port) {
  return "The attitude module cannot use " + port +
         ", the GPS receiver's port: choose another port for the module.";
}

std::string CheckPreferencePage(int page, const PreferenceValues& v) {
  switch (page) {
    case kPrefPort:
      if (!v.autoSetPort)
        if (auto e = CheckPortAndSpeed(v.port, v.speed); !e.empty()) return e;
      // The height counts only while obstacles are shown, so a leftover number cannot block the
      // page when they are off.
      if (v.obstaclesShown) return CheckNumber(v.minObsHt, prefs::kMinObsMin, prefs::kMinObsMax);
      return {};
    case kPrefSwitches:
      if (auto e = CheckNumber(v.approach, prefs::kApproachMin, prefs::kApproachMax); !e.empty()) return e;
      if (v.intelliAirspace)
        if (auto e = CheckNumber(v.intelliAltitude, prefs::kIntelliMin, prefs::kIntelliMax); !e.empty()) return e;
      return CheckNumber(v.flightLogSpeed, prefs::kLogSpeedMin, prefs::kLogSpeedMax);
    case kPrefAdvanced:
      // An identifier typed for the start place must be one the data knows.
      if (!v.simPlace.empty() && !v.simPlaceFound) return FormatString(strings::kNavaidNotFound, Excerpt(v.simPlace));
      if (auto e = CheckValue("Latitude", v.simLat, ranges::kLatitude); !e.empty()) return e;
      return CheckValue("Longitude", v.simLon, ranges::kLongitude);
    case kPrefPages:
      // A set bit hides a page, so the first clear bit among the offered pages is enough to pass;
      // bits of other pages do not count.
      for (const prefs::Choice& page : prefs::kViewablePages)
        if ((v.displayPages & (1 << page.value)) == 0) return {};
      return LoadString(strings::kSelectOnePage);
    case kPrefPlugIn:
      if (!v.pluginLoaded || v.gyroConn == 0) return {};
      if (auto e = CheckPortAndSpeed(v.portGyro, v.baudGyro); !e.empty()) return e;
      // One port cannot serve two readers; a receiver wired through the module uses none of
      // its own.
      if (v.viaGyro == 0 && !v.autoSetPort && NormalisePortName(v.portGyro) == NormalisePortName(v.port))
        return SharedPortMessage(NormalisePortName(v.port));
      return {};
    case kPrefTraffic: {
      if (v.traffic.source != TrafficOptions::Source::kOwnPort) return {};
      if (v.traffic.port.empty()) return "Please enter the port of the traffic receiver.";
      std::string error;
      if (!ParsePortName(v.traffic.port, error)) return "Traffic port: " + error;
      return {};
    }
    default:
      return {};
  }
}

// Stops at the first failure; `error` may be null and is left untouched when every page passes.
int FirstFailingPage(const PreferenceValues& values, std::string* error) {
  for (int page = 0; page < kPreferencePageCount; ++page) {
    std::string text = CheckPreferencePage(page, values);
    if (text.empty()) continue;
    if (error) *error = text;
    return page;
  }
  return -1;
}

}  // namespace kestra
