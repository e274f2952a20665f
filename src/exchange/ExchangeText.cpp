/*
 * Converts words, positions, times and altitudes between file text and the plan's own values,
 * turning unusable input into an unknown, empty or absent result.
 */
#include "exchange/ExchangeText.h"

#include <cmath>

#include "exchange/XmlInput.h"

namespace kestra {

WaypointKind KindOfWord(const KindName* table, size_t count, const QString& word) {
  const QString trimmed = word.trimmed();
  // The first match wins, so the order of a table matters where words or kinds repeat.
  for (size_t i = 0; i < count; ++i)
    if (trimmed.compare(QLatin1String(table[i].word), Qt::CaseInsensitive) == 0) return table[i].kind;
  return WaypointKind::kUnknown;
}

const char* WordOfKind(const KindName* table, size_t count, WaypointKind kind, const char* other) {
  for (size_t i = 0; i < count; ++i)
    if (table[i].kind == kind) return table[i].word;
  return other;
}

GeoPoint PositionOfDegrees(std::optional<double> lat, std::optional<double> lon) {
  // Comparisons with NaN are false, so negating the range test rejects NaN along with values out
  // of range.
  if (!lat || !lon || !(*lat >= -90 && *lat <= 90) || !(*lon >= -180 && *lon <= 180)) return GeoPoint();
  return GeoPoint(*lat * kRadPerDeg, *lon * kRadPerDeg);
}

QString DegreesText(double radians) { return QString::number(radians * kDegPerRad, 'f', 6); }

QString UtcTimeText(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return QString::fromLatin1(text);
}

std::optional<int> AltitudeFeet(double feet) {
  if (!(feet >= -2000 && feet <= 100000)) return std::nullopt;
  // The range check comes first, so the rounded value fits an int. Halves round away from zero:
  // 2500.5 gives 2501.
  return static_cast<int>(std::lround(feet));
}

std::string WaypointProblem(const std::string& where, const QString& ident, const std::string& what) {
  return where + (ident.isEmpty() ? std::string("a waypoint without a name: ") : "waypoint " + ToEngineText(ident) + ": ") +
         what;
}

}  // namespace kestra
