/*
 * Turns a navigation record into the short texts of a candidate list and reads such a text back.
 * MatchOf fills the fields, ButtonText joins them and Parse splits them again, so the last two
 * must agree on field order and on the closing bar.
 */
#include "nav/RecordMatch.h"

#include <cstdio>

#include "core/Numbers.h"

namespace kestra {

namespace {

std::string KindText(const NavRecord& record) {
  const int type = record.GetType();
  // Types are tested as bits, so the first match in this order names the record.
  if (type & kTypeSite) return "ARPT";
  if (type & kTypeVor) return "VOR " + record.GetFreqText();
  if (type & kTypeNdb) return "NDB " + record.GetFreqText();
  if (type & kTypeFix) return "FIX";
  return "UNK";
}

}  // namespace

std::string NameMatch::ButtonText() const { return key + "|" + ident + "|" + kind + "|" + distance + "|" + name + "|"; }

bool NameMatch::Parse(const std::string& text, NameMatch& match) {
  std::string* fields[] = {&match.key, &match.ident, &match.kind, &match.distance, &match.name};
  size_t from = 0;
  for (std::string* field : fields) {
    // Fields are written as they are read, so a false result can leave `match` partly filled.
    const size_t bar = text.find('|', from);
    if (bar == std::string::npos) return false;
    *field = text.substr(from, bar - from);
    from = bar + 1;
  }
  return !match.key.empty();
}

const char* CompassPoint(double bearingDeg) {
  static const char* const kPoints[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  static const double kFrom[] = {337, 22, 67, 112, 157, 202, 247, 292};
  // North wraps around 0 and is handled first, so kFrom[0] is not read below. The loop then looks
  // for the highest lower bound: 100 is below 112 but not below 67, giving "E".
  if (bearingDeg < 22 || bearingDeg >= 337) return kPoints[0];
  for (int i = 7; i >= 1; --i)
    if (bearingDeg >= kFrom[i]) return kPoints[i];
  return kPoints[0];
}

NameMatch MatchOf(const NavRecord& record, const GeoPoint& from, DistanceUnit unit) {
  NameMatch m;
  m.key = record.GetKey();
  m.ident = record.GetKey(true);
  m.kind = KindText(record);
  m.name = record.GetName();
  if (from.IsValid() && record.position.IsValid()) {
    std::string label;
    const int distance = RoundHalfAway(ToDisplayUnit(DistanceNm(from, record.position), unit, &label));
    char text[64];
    std::snprintf(text, sizeof text, "%d %s %s", distance, label.c_str(),
                  CompassPoint(BearingDeg(from, record.position)));
    m.distance = text;
  } else {
    m.distance = "?";
  }
  return m;
}

}  // namespace kestra
