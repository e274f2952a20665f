#include "display/map/FrameProjection.h"

#include <cmath>

#include "core/Numbers.h"

namespace kestra {

namespace {
int CeilEven(double v) {
  int n = static_cast<int>(std::ceil(v));
  if (n < 2) n = 2;
  return n + (n & 1);
}
}  // namespace

double WrapPi(double r) {
  double d = std::fmod(r + kPi, 2 * kPi);
  if (d < 0) d += 2 * kPi;
  return d - kPi;
}

FrameProjection::FrameProjection(const GeoPoint& centre, const MapArea& areaDeg, int centreY, int rangeNm)
    : centre_(centre), areaDeg_(areaDeg), centreY_(centreY), rangeNm_(rangeNm > 0 ? rangeNm : 1) {
  k_ = static_cast<double>(centreY_) / rangeNm_;
  double dLon = areaDeg.Width();
  double dLat = areaDeg.Height();
  double cosLat = CosDeg(RoundHalfAway(centre.lat * kDegPerRad));
  width_ = CeilEven(cosLat * 60.0 * k_ * dLon);
  height_ = CeilEven(60.0 * k_ * dLat);
  lonWest_ = areaDeg.west * kRadPerDeg;
  latSouth_ = areaDeg.south * kRadPerDeg;
  // The scale itself rather than the bitmap's size over the area, so that every frame of this
  // scale and latitude shares one grid.
  kx_ = cosLat * 60.0 * k_ * kDegPerRad;
  ky_ = 60.0 * k_ * kDegPerRad;
  originX_ = RoundHalfAway(lonWest_ * kx_);
  originY_ = RoundHalfAway((latSouth_ + dLat * kRadPerDeg) * ky_);
}

IntPoint FrameProjection::GeoToFrame(const GeoPoint& p) const {
  // The longitude as seen from the west edge, one turn either way, without rounding it through
  // a difference, so that two frames place a vertex exactly alike.
  double lon = p.lon;
  if (lon < lonWest_ - kPi) lon += 2 * kPi;
  else if (lon >= lonWest_ + kPi) lon -= 2 * kPi;
  return {RoundHalfAway(lon * kx_) - originX_, originY_ - RoundHalfAway(p.lat * ky_)};
}

IntPoint FrameProjection::GeoToFrame(float latRad, float lonRad) const {
  return GeoToFrame(GeoPoint(latRad, lonRad));
}

GeoPoint FrameProjection::FrameToGeo(double fx, double fy) const {
  double lon = kx_ > 0 ? WrapPi((fx + originX_) / kx_) : lonWest_;
  double lat = ky_ > 0 ? (originY_ - fy) / ky_ : latSouth_;
  return GeoPoint(lat, lon);
}

IntPoint FrameProjection::FrameToPage(double fx, double fy) const {
  const PageMapping& m = mapping_;
  double dx = fx - m.ox, dy = fy - m.oy;
  return {RoundHalfAway(dx * m.a + dy * m.b), RoundHalfAway(dx * m.c + dy * m.d)};
}

IntPoint FrameProjection::GeoToPage(const GeoPoint& p) const {
  IntPoint f = GeoToFrame(p);
  return FrameToPage(f.x, f.y);
}

bool FrameProjection::PageToGeo(double px, double py, GeoPoint& out) const {
  const PageMapping& m = mapping_;
  double det = m.a * m.d - m.b * m.c;
  if (!m.valid || std::fabs(det) < 1e-12 || kx_ <= 0 || ky_ <= 0) return false;
  // Inverse of the page mapping.
  double fx = m.ox + (m.d * px - m.b * py) / det;
  double fy = m.oy + (-m.c * px + m.a * py) / det;
  out = FrameToGeo(fx, fy);
  return true;
}

}  // namespace kestra
