/*
 * Filters an outline part down to what a map scale can show. Thin first discards pairs that are no
 * position, then compares each remaining point with the last one kept, not with its direct
 * neighbour, so small steps add up until a point is kept. ToleranceFor supplies the distance.
 */
#include "navdb/airspace/OutlineThinner.h"

#include <cmath>

namespace kestra {
namespace {

// One minute of arc in radians: a nautical mile.
constexpr double kRadPerArcMinute = 0.0002908882086657216;

bool OnEarth(float lat, float lon) {
  // The slack lets a pole through whose float value rounds to just above kPi / 2.
  return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= kPi / 2 + 1e-4 &&
         std::fabs(lon) <= 2 * kPi;
}

// Longitude difference the short way round, so that points either side of 180 degrees are
// neighbours.
double LonDifference(double a, double b) {
  // For 179 and -179 degrees the difference is 358, which becomes -2 and then 2.
  double d = std::fmod(a - b, 2 * kPi);
  if (d > kPi) d -= 2 * kPi;
  if (d < -kPi) d += 2 * kPi;
  return std::fabs(d);
}

}  // namespace

double OutlineThinner::ToleranceFor(int rangeNm, int pageWidth) {
  if (pageWidth <= 0 || rangeNm <= 0) return 0.0;
  // A range of 20 nm on 800 pixels gives 10 * 20 / 800 = 0.25 arc minutes.
  return 10.0 * rangeNm / pageWidth * kRadPerArcMinute;
}

std::vector<GeoPoint> OutlineThinner::Thin(const float* floats, int count) const {
  std::vector<GeoPoint> valid;
  if (!floats || count < 2) return valid;
  valid.reserve(static_cast<size_t>(count / 2));
  for (int i = 0; i + 1 < count; i += 2) {
    if (OnEarth(floats[i], floats[i + 1])) valid.emplace_back(floats[i], floats[i + 1]);
  }
  if (valid.size() <= 2) return valid;
  std::vector<GeoPoint> kept;
  kept.push_back(valid.front());
  for (size_t i = 1; i + 1 < valid.size(); ++i) {
    const GeoPoint& last = kept.back();
    const GeoPoint& p = valid[i];
    if (std::fabs(p.lat - last.lat) < tolerance_ && LonDifference(p.lon, last.lon) < tolerance_) {
      continue;
    }
    kept.push_back(p);
  }
  kept.push_back(valid.back());
  return kept;
}

}  // namespace kestra
