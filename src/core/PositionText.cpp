#include "core/PositionText.h"

#include <cmath>
#include <cstdio>

#include "core/Numbers.h"

namespace kestra {

std::string FormatDegMin(const GeoPoint& p, bool latitude) {
  if (!p.IsValid()) return "N/A";
  double deg = (latitude ? p.lat : p.lon) * kDegPerRad;
  char hemisphere = latitude ? (deg >= 0 ? 'N' : 'S') : (deg >= 0 ? 'E' : 'W');
  // Rounded to the hundredth of a minute shown before splitting, so that 59.996' carries
  // into the degrees instead of printing as 60.00'.
  const long long hundredths = std::llround(std::fabs(deg) * 6000.0);
  const long long whole = hundredths / 6000;
  const double minutes = static_cast<double>(hundredths % 6000) / 100.0;
  char text[64];
  std::snprintf(text, sizeof text, "%lld%c %05.2f' %c", whole, kDegreeSign, minutes, hemisphere);
  return text;
}

std::string FormatDecimal(const GeoPoint& p) {
  char text[96];
  std::snprintf(text, sizeof text, "%lf %lf", p.lat * kDegPerRad, p.lon * kDegPerRad);
  return text;
}

GeoPoint ParseDecimal(std::string_view text) {
  std::string copy(text);
  double lat = 0, lon = 0;
  if (std::sscanf(copy.c_str(), "%lf %lf", &lat, &lon) < 2) return {};
  // A place off the globe (or "nan") is no position: the plan entry is then not found.
  if (!(std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0)) return {};
  return {lat * kRadPerDeg, lon * kRadPerDeg};
}

size_t CopyString(std::string_view src, std::string& dst) {
  dst.assign(src.data(), src.size());
  return dst.size();
}

bool WriteText(std::FILE* file, std::string_view text) {
  return file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace kestra
