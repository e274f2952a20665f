#include "terrain/VertexThinner.h"

#include <cmath>

#include "core/Geodesy.h"

namespace kestra {

namespace {

constexpr double kTwoPi = 2 * kPi;

// A longitude difference brought into [-pi, pi); differences of two longitudes need at
// most one turn, so the general case is rare.
inline double WrapPi(double d) {
  if (d >= kPi) {
    d -= kTwoPi;
    if (d >= kPi) d -= kTwoPi * std::floor((d + kPi) / kTwoPi);
  } else if (d < -kPi) {
    d += kTwoPi;
    if (d < -kPi) d += kTwoPi * std::floor((kPi - d) / kTwoPi);
  }
  return d;
}

// Within the tolerance of a meridian, one turn either way included.
inline bool NearMeridian(double d) {
  constexpr double e = VertexThinner::kEdgeTolerance;
  d = std::fabs(d);
  return d <= e || std::fabs(d - kTwoPi) <= e;
}

inline bool OnRegionEdge(const MapFeature& f, double lon, double lat) {
  constexpr double e = VertexThinner::kEdgeTolerance;
  return NearMeridian(lon - f.regionWest) || NearMeridian(lon - f.regionEast) ||
         std::fabs(lat - f.regionSouth) <= e || std::fabs(lat - f.regionNorth) <= e;
}

}  // namespace

VertexThinner::VertexThinner(const MapArea& frameDeg)
    : west_(frameDeg.west * kRadPerDeg),
      width_(frameDeg.Width() * kRadPerDeg),
      south_(frameDeg.south * kRadPerDeg),
      north_(frameDeg.north * kRadPerDeg) {}

int VertexThinner::RegionCode(double lon, double lat) const {
  double x = WrapPi(lon - west_);
  int code = 0;
  if (x < 0) code |= 1;
  else if (x > width_) code |= 2;
  if (lat < south_) code |= 4;
  else if (lat > north_) code |= 8;
  return code;
}

bool VertexThinner::Thin(const MapFeature& feature, int detail, std::vector<float>& out) const {
  out.clear();
  const std::span<const float>& v = feature.values;
  size_t n = v.size() / 2;
  if (n == 0) return false;
  // A closed ring repeats its first vertex at the end; that copy is no corner of its own, so
  // a box keeps its four corners at every detail level instead of losing two of them.
  const bool closed = n > 1 && v[0] == v[2 * n - 2] && v[1] == v[2 * n - 1];
  const size_t corners = closed ? n - 1 : n;
  int drop = corners < 5 ? 0 : detail;
  int allCodes = ~0;
  int previous = 0;
  bool holding = false;
  float heldLon = 0, heldLat = 0;
  int dropped = 0;
  auto flush = [&] {
    if (!holding) return;
    out.push_back(heldLon);
    out.push_back(heldLat);
    holding = false;
  };
  for (size_t i = 0; i < n; ++i) {
    float lon = v[2 * i];
    float lat = v[2 * i + 1];
    int code = RegionCode(lon, lat);
    allCodes &= code;
    bool take;
    if (i == 0 || i + 1 == n || OnRegionEdge(feature, lon, lat)) {
      take = true;
    } else {
      take = dropped >= drop;
    }
    if (!take) {
      ++dropped;
      continue;
    }
    dropped = 0;
    if (i > 0 && code != 0 && code == previous) {
      // Still in the same region outside the frame: only the run's last vertex matters.
      holding = true;
      heldLon = lon;
      heldLat = lat;
    } else {
      flush();
      out.push_back(lon);
      out.push_back(lat);
    }
    previous = code;
  }
  flush();
  if (allCodes != 0) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace kestra
