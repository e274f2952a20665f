/*
 * Holds the rules that turn the go-to dialog's text into a record key, a radial and an altitude.
 * Prepare() fills the state, Open() derives the identifier's text from the key, and after the
 * fields are edited Accept() or AcceptLookup() checks them and settles the key. Fields are changed
 * in place as the checks proceed, so a refused call can leave some of them already rewritten.
 */
#include "display/dialogs/goto/GotoForm.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/StringTable.h"
#include "core/ValueRange.h"
#include "navdb/ElevatedSiteRecord.h"

namespace kestra {

namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The whole text reads as a whole number.
bool ReadWhole(const std::string& text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Text left over after the digits refuses the entry, so "12x" fails; the bounds keep the value
  // well inside an int. Base 10 lets "090" read as 90.
  if (end == text.c_str() || *end != '\0' || v < -100000 || v > 100000) return false;
  value = static_cast<int>(v);
  return true;
}

// `value` is written even when the result is false, so callers must test the result first. strtod
// also reads "inf" and "nan", which isfinite turns away.
bool ReadNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

// "a." and three letters A-Z: an airport key typed without its ICAO letter.
bool ShortAirportKey(const std::string& key) {
  if (key.size() != 5 || key.compare(0, 2, "a.") != 0) return false;
  for (size_t i = 2; i < 5; ++i)
    if (key[i] < 'A' || key[i] > 'Z') return false;
  return true;
}

// The altitude field's range, in its own unit.
constexpr ValueRange kAltitudeHundredsFt{ranges::kAltitudeFt.low / 100, ranges::kAltitudeFt.high / 100,
                                         "hundreds of feet"};

}  // namespace

std::string TrimmedText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void GotoForm::Prepare(const std::string& startKey, double obsCourse, int altitudeFt, bool edit) {
  findMode = edit;
  key = startKey;
  radialText.clear();
  // The fraction is cut, not rounded: 359.9 shows as "359" and never as "360".
  if (obsCourse != kNoAngle) radialText = std::to_string(static_cast<int>(obsCourse));
  altitudeText.clear();
  if (altitudeFt != kNoAltitude) {
    char text[32];
    // Whole hundreds show without a decimal: 12500 ft gives "125", 12550 ft gives "125.5".
    std::snprintf(text, sizeof text, altitudeFt % 100 == 0 ? "%.0lf" : "%.1lf", altitudeFt * 0.01);
    altitudeText = text;
  }
  infoEnabled = false;
  if (!key.empty())
    if (const NavRecord* record = records_.LookupRecord(key)) infoEnabled = (record->GetType() & kTypeAirportBit) != 0;
}

void GotoForm::Open() {
  // Without a one-character prefix and a dot the key is a bare identifier and is shown as it
  // stands.
  if (key.size() < 3 || key[1] != '.') {
    identText = key;
    return;
  }
  if (ShortAirportKey(key)) {
    // Shown with the database's ICAO letter, as the pilot reads the airport on charts.
    const NavRecord* record = records_.LookupRecord(key);
    if (record && (record->GetType() & kTypeSite) != 0) {
      const auto* site = static_cast<const ElevatedSiteRecord*>(record);
      // A five-character record key confirms that the record itself is stored without the letter.
      // With source letter 'K', "a.HPN" becomes "a.KHPN" and the field shows "KHPN".
      if (site->sourceLetter != 0 && std::string(record->GetKey(false)).size() == 5)
        key = std::string("a.") + static_cast<char>(site->sourceLetter) + key.substr(2);
    }
  }
  identText = key.substr(2);
}

bool GotoForm::InfoEnabledFor(const std::string& text) {
  const std::string ident = TrimmedText(text);
  return !ident.empty() && records_.LookupRecord("a." + ident) != nullptr;
}

void GotoForm::TakeIdentifier() {
  // The prefix says which record was meant; replacing the key with the bare identifier would lose
  // it, although the pilot changed nothing.
  if (key.size() >= 2 && key[1] == '.' && EqualsIgnoringCase(key.substr(2), identText)) return;
  key = identText;
}

std::string GotoForm::Accept() {
  identText = TrimmedText(identText);
  // An empty identifier passes here, unlike in AcceptLookup(), and TakeIdentifier() then normally
  // empties the key.
  if (!identText.empty() && !records_.LookupRecord(identText)) return LoadString(strings::kNotFound);
  TakeIdentifier();
  const std::string radial = TrimmedText(radialText);
  if (radial.empty() || EqualsIgnoringCase(radial, "DIRECT")) {
    radialText.clear();
  } else {
    int value = 0;
    if (!ReadWhole(radial, value) || value < 0 || value > 360) return LoadString(strings::kInvalidRadial);
    // With `reciprocal` set, 270 becomes 90 and 360 becomes 180. The altitude can still be refused
    // after this, so radialText must be loaded from the field again before another call, or it
    // would be turned twice.
    radialText = std::to_string(reciprocal ? (value + 180) % 360 : value);
  }
  altitudeText = TrimmedText(altitudeText);
  double altitude = 0;
  if (!altitudeText.empty() && !ReadNumber(altitudeText, altitude)) return LoadString(strings::kInvalidAltitudeShort);
  // The field is in hundreds of feet; an altitude no aircraft flies at is refused, not dropped.
  if (!altitudeText.empty()) return CheckRange("Altitude", altitude, kAltitudeHundredsFt);
  return {};
}

std::string GotoForm::AcceptLookup() {
  identText = TrimmedText(identText);
  if (identText.empty() || !records_.LookupRecord(identText)) return LoadString(strings::kNotFound);
  TakeIdentifier();
  return {};
}

int GotoForm::AltitudeFt() const {
  double hundreds = 0;
  // Reads the text afresh, so it also copes with text that Accept() has not checked: unreadable or
  // out-of-range input counts as no altitude.
  if (altitudeText.empty() || !ReadNumber(altitudeText, hundreds) || !kAltitudeHundredsFt.Contains(hundreds))
    return kNoAltitude;
  return static_cast<int>(std::trunc(hundreds * 100));
}

}  // namespace kestra
