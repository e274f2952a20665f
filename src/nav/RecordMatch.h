#pragma once
#include <string>

#include "core/Geodesy.h"
#include "core/Units.h"
#include "navdb/NavRecord.h"

namespace kestra {

// A record as a list of candidates shows it (the find dialog's buttons, the identifiers
// offered while one is typed): what it is and where it lies from the aircraft.
struct NameMatch {
  std::string key;
  std::string ident;
  std::string kind;      // "VOR 113.9", "NDB 375", "ARPT", "FIX" or "UNK"
  std::string distance;  // "12 nm NE", or "?" without a position
  std::string name;

  // The button's text: the five fields, each followed by "|".
  std::string ButtonText() const;
  // The fields of a button's text; false for a text without five fields.
  static bool Parse(const std::string& text, NameMatch& match);
};

// The compass point of a bearing in degrees: "N", "NE", "E", ... "NW".
const char* CompassPoint(double bearingDeg);
// The candidate's fields, with distance (in `unit`) and direction from `from` (may be
// invalid).
NameMatch MatchOf(const NavRecord& record, const GeoPoint& from, DistanceUnit unit);

}  // namespace kestra
