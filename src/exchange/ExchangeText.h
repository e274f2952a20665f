#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "core/Geodesy.h"
#include "nav/ExchangePlan.h"

namespace kestra {

// Helpers the exchange formats share.

// The words a format gives the kinds of waypoints: the first word of a kind is the one written,
// every word is read (letter case aside).
struct KindName {
  WaypointKind kind;
  const char* word;
};
// The kind of a word (kUnknown for a word the table lacks), and the word of a kind (`other`
// for a kind the table lacks).
WaypointKind KindOfWord(const KindName* table, size_t count, const QString& word);
const char* WordOfKind(const KindName* table, size_t count, WaypointKind kind, const char* other);
template <size_t N>
WaypointKind KindOfWord(const KindName (&table)[N], const QString& word) {
  return KindOfWord(table, N, word);
}
template <size_t N>
const char* WordOfKind(const KindName (&table)[N], WaypointKind kind, const char* other) {
  return WordOfKind(table, N, kind, other);
}

// A position of degrees within -90..90 and -180..180; empty otherwise.
GeoPoint PositionOfDegrees(std::optional<double> lat, std::optional<double> lon);
// "41.066959" (six decimals: a tenth of a metre).
QString DegreesText(double radians);
// "2026-08-22T14:03:05Z".
QString UtcTimeText(std::time_t t);
// An altitude of another program's file in whole feet, when it is one an aircraft can have
// (-2000 to 100000 ft); nullopt otherwise.
std::optional<int> AltitudeFeet(double feet);
// An error text for a waypoint: "trip.fpl:12: waypoint CMK: " + what.
std::string WaypointProblem(const std::string& where, const QString& ident, const std::string& what);

}  // namespace kestra
