/*
 * Converts user fixes between the document's form (radians, keys starting with "f.") and the
 * fields a pilot edits. UserFixListForm hands out a UserFixEditor for a new or an existing fix;
 * its Confirm checks the fields and then stores them through CKestraDoc. The forms keep no copy of
 * the fix list, so names and lookups reflect the document at the time of the call. Errors travel
 * as text, with an empty string meaning success.
 */
#include "app/dialogs/UserFixForms.h"

#include <cmath>

#include "app/dialogs/PreferenceValues.h"
#include "core/Numbers.h"
#include "core/StringTable.h"
#include "core/TextCase.h"
#include "core/ValueRange.h"
#include "nav/CKestraDoc.h"
#include "navdb/FixRecord.h"

namespace kestra {

namespace {

constexpr size_t kMaxNameLength = 9;

// Strips spaces and tabs. Blank text must return early, because substr would throw on npos.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The sign is dropped; the caller keeps it as the hemisphere. 47.5125 leaves 0.5125 degrees, times
// 6000 is 3075 hundredths of a minute, so 47, 30 and 75.
void SplitDegrees(double degrees, int& whole, int& minutes, int& hundredths) {
  const double value = std::fabs(degrees);
  whole = static_cast<int>(value);
  const int m = RoundHalfAway((value - whole) * 6000.0);
  minutes = m / 100;
  hundredths = m % 100;
}

// The reverse of SplitDegrees: 47, 30 and 75 give 47 + 30.75 / 60 = 47.5125. The sign is a
// separate flag because 0 degrees 30 minutes south has no negative whole part to carry it.
double JoinDegrees(int whole, int minutes, int hundredths, bool negative) {
  const double value = whole + (minutes + hundredths / 100.0) / 60.0;
  return negative ? -value : value;
}

// "f.U.HOME" becomes "U.HOME"; a key without the prefix is returned as it is.
std::string NameOfKey(const std::string& key) { return key.rfind("f.", 0) == 0 ? key.substr(2) : key; }

}  // namespace

UserFixFields UserFixFields::For(const std::string& name, const GeoPoint& position, bool vrp) {
  UserFixFields f;
  f.name = name.empty() ? kAutoName : name;
  f.vrp = vrp;
  // An invalid position leaves the defaults, zero degrees north and east.
  if (position.IsValid()) {
    SplitDegrees(position.lat * kDegPerRad, f.latDegrees, f.latMinutes, f.latHundredths);
    SplitDegrees(position.lon * kDegPerRad, f.lonDegrees, f.lonMinutes, f.lonHundredths);
    f.latHemisphere = position.lat < 0 ? 'S' : 'N';
    f.lonHemisphere = position.lon < 0 ? 'W' : 'E';
  }
  return f;
}

GeoPoint UserFixFields::Position() const {
  return GeoPoint(JoinDegrees(latDegrees, latMinutes, latHundredths, latHemisphere == 'S') * kRadPerDeg,
                  JoinDegrees(lonDegrees, lonMinutes, lonHundredths, lonHemisphere == 'W') * kRadPerDeg);
}

std::string UserFixFields::NameToStore() const {
  std::string trimmed = Trimmed(name);
  // "<AUTO>" and a blank name both become empty, which asks for a generated name.
  return trimmed == kAutoName ? std::string() : trimmed;
}

std::string UserFixFields::Check() const {
  struct Field {
    int value, low, high;
  };
  for (const Field& f : {Field{latDegrees, 0, 90}, Field{latMinutes, 0, 59}, Field{latHundredths, 0, 99},
                         Field{lonDegrees, 0, 180}, Field{lonMinutes, 0, 59}, Field{lonHundredths, 0, 99}})
    if (f.value < f.low || f.value > f.high) return NumberRangeMessage(f.low, f.high);
  // 90 degrees and some minutes passes each field's range but lies off the globe.
  const GeoPoint p = Position();
  // 90 degrees and 0.01 minutes is caught here. The hemisphere plays no part, as the absolute
  // value is tested.
  if (std::string e = CheckRange("Latitude", std::fabs(p.lat * kDegPerRad), ranges::kLatitude); !e.empty()) return e;
  if (std::string e = CheckRange("Longitude", std::fabs(p.lon * kDegPerRad), ranges::kLongitude); !e.empty()) return e;

  const std::string stored = NameToStore();
  // Tests the stored form, since the "<" and ">" of "<AUTO>" would fail. An empty name passes.
  for (char c : stored)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.')) return LoadString(strings::kInvalidName);
  // "U.ABCDEFGHI" has 11 characters but counts as 9, so it passes.
  const size_t prefix = StartsWithIgnoringCase(stored, "U.") ? 2 : 0;
  if (stored.size() - prefix > kMaxNameLength) return LoadString(strings::kNameTooLong);
  return {};
}

// initial_ is built from oldName_, not from the moved-from parameter. This needs oldName_ declared
// before initial_ in the class.
UserFixEditor::UserFixEditor(CKestraDoc& doc, std::string oldName, const GeoPoint& position, bool vrp)
    : doc_(doc), oldName_(std::move(oldName)), initial_(UserFixFields::For(oldName_, position, vrp)) {}

std::string UserFixEditor::Confirm(const UserFixFields& fields, std::string& added) {
  if (std::string error = fields.Check(); !error.empty()) return error;
  std::string key;
  const std::string name = fields.NameToStore();
  // An empty oldName_ marks a new fix. The key comes back from the document, so the confirmation
  // can show a generated name too.
  std::string error = doc_.SetUserFix(oldName_, std::string_view(name), fields.Position(), fields.vrp, &key);
  if (!error.empty()) return error;
  added = FormatString(strings::kFixAdded, NameOfKey(key));
  return {};
}

std::string MapFixHint(bool touchScreen) {
  return touchScreen ? "Hint:\nYou can also touch and hold the map to create fixes."
                     : "Hint:\nYou can also right-click on the map to create fixes.";
}

// The default position is taken once, here, and does not follow the aircraft while the list is
// open.
UserFixListForm::UserFixListForm(CKestraDoc& doc) : doc_(doc), defaultPosition_(doc.CurrentPosition()) {
  if (!defaultPosition_.IsValid()) {
    // kNoAngle marks a coordinate that was not supplied. Unless both are given the position stays
    // invalid, and a new fix starts at zeros.
    double lat = kNoAngle, lon = kNoAngle;
    doc_.SimStartPosition(lat, lon);
    if (lat != kNoAngle && lon != kNoAngle) defaultPosition_ = GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg);
  }
}

std::vector<std::string> UserFixListForm::Names() const {
  std::vector<std::string> names;
  for (const auto& [key, fix] : doc_.UserFixList().All()) names.push_back(NameOfKey(key));
  return names;
}

UserFixEditor UserFixListForm::NewFix() const { return UserFixEditor(doc_, {}, defaultPosition_, false); }

std::optional<UserFixEditor> UserFixListForm::Edit(const std::string& name) const {
  // Puts back the prefix that NameOfKey removed for the list.
  const FixRecord* fix = doc_.UserFixList().Find("f." + name);
  if (!fix || fix->GetType() != kTypeFix) return std::nullopt;
  return UserFixEditor(doc_, name, fix->position, (fix->usage & kUsageVrp) != 0);
}

std::string UserFixListForm::Delete(const std::string& name) {
  // Passing no name at all, unlike Confirm's possibly empty one, requests the deletion; the
  // position and mark are just fillers.
  return doc_.SetUserFix(name, std::nullopt, GeoPoint(), false);
}

std::string UserFixListForm::Save() {
  std::string error;
  return doc_.SaveUserFixes(&error) ? std::string() : error;
}

}  // namespace kestra
