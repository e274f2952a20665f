/*
 * Turns a frame request into a latitude and longitude box. The page's corners, widened by a
 * margin, become pixel offsets from the aircraft, then a distance and course each, then positions.
 * The box around those four is snapped outward to a grid that coarsens with range.
 */
#include "display/map/FrameArea.h"

#include <algorithm>
#include <cmath>

#include "core/TrigTable.h"

namespace kestra {

int SnapCellsPerDegree(int rangeNm) {
  if (rangeNm < 2) return 32;
  if (rangeNm < 9) return 16;
  if (rangeNm < 26) return 8;
  if (rangeNm < 66) return 4;
  if (rangeNm < 251) return 2;
  return 1;
}

namespace {
double NormaliseLon(double deg) {
  while (deg > 180) deg -= 360;
  while (deg < -180) deg += 360;
  return deg;
}
}  // namespace

MapArea SnapArea(const MapArea& a, int g) {
  MapArea out;
  out.south = std::max(-90.0, std::floor(g * a.south) / g);
  out.north = std::min(90.0, std::ceil(g * a.north) / g);
  // East is unwrapped so that it lies above west: at g = 2, 179.3 to -179.6 snaps as 179 to 180.5,
  // and comes out as 179 to -179.5.
  double east = a.east < a.west ? a.east + 360 : a.east;
  double west = std::floor(g * a.west) / g;
  east = std::ceil(g * east) / g;
  // A full turn would bring both edges to one longitude, so it is cut one cell short.
  if (east - west >= 360) east = west + 360 - 1.0 / g;
  out.west = NormaliseLon(west);
  out.east = NormaliseLon(east);
  return out;
}

MapArea ComputeFrameArea(const FrameRequest& r, const PageFrame& page) {
  const double f = r.approach ? 1.2 : 1.5;
  const double k = static_cast<double>(r.centreY) / std::max(1, r.rangeNm);
  // Corner offsets in pixels, x east and y north, from the aircraft.
  double left = page.centreX * f, right = (page.width - page.centreX) * f;
  double up = page.centreY * f, down = (page.height - page.centreY) * f;
  double xs[4] = {-left, right, right, -left};
  double ys[4] = {up, up, -down, -down};
  bool knownTrack = r.trackDeg != kNoRotation;
  if (r.rotationDeg != kNoRotation && r.rotationDeg == r.trackDeg) {
    for (int i = 0; i < 4; ++i) {
      IntPoint p = RotatePoint(xs[i], ys[i], -r.rotationDeg);
      xs[i] = p.x;
      ys[i] = p.y;
    }
  } else if (knownTrack) {
    // North-up: more area ahead of the aircraft.
    double s = SinDeg(r.trackDeg), c = CosDeg(r.trackDeg);
    for (int i = 0; i < 4; ++i) {
      // On track 30 the eastern offsets grow by 1.5 and the northern ones by about 1.87.
      if ((s > 0 && xs[i] > 0) || (s < 0 && xs[i] < 0)) xs[i] *= 1 + std::fabs(s);
      if ((c > 0 && ys[i] > 0) || (c < 0 && ys[i] < 0)) ys[i] *= 1 + std::fabs(c);
    }
  }
  double minLat = 1e9, maxLat = -1e9, minDLon = 1e9, maxDLon = -1e9;
  for (int i = 0; i < 4; ++i) {
    double nm = std::hypot(xs[i], ys[i]) / (k > 0 ? k : 1);
    double course = std::atan2(xs[i], ys[i]);
    GeoPoint p = DestinationPoint(r.position.lat, r.position.lon, nm / kNmPerRad, course);
    // The difference is kept within half a turn, so a corner at -179 seen from 179 counts as 2
    // degrees east, not 358 west.
    double dLon = std::remainder(p.lon - r.position.lon, 2 * kPi);
    minLat = std::min(minLat, p.lat);
    maxLat = std::max(maxLat, p.lat);
    minDLon = std::min(minDLon, dLon);
    maxDLon = std::max(maxDLon, dLon);
  }
  MapArea box;
  box.south = minLat * kDegPerRad;
  box.north = maxLat * kDegPerRad;
  box.west = (r.position.lon + minDLon) * kDegPerRad;
  box.east = (r.position.lon + maxDLon) * kDegPerRad;
  return SnapArea(box, SnapCellsPerDegree(r.rangeNm));
}

}  // namespace kestra
