#pragma once
#include "core/Geodesy.h"
#include "core/TrigTable.h"
#include "terrain/MapArea.h"

namespace kestra {

// How the last page rendering maps frame pixels to page pixels:
// page = ((fx - ox) * a + (fy - oy) * b, (fx - ox) * c + (fy - oy) * d).
struct PageMapping {
  double ox = 0, oy = 0;
  double a = 1, b = 0, c = 0, d = 1;
  bool valid = false;
};

// The projection of one map frame: a geographic rectangle drawn at a fixed number of pixels
// per nautical mile into a bitmap, with the east-west scale of the centre's whole-degree
// latitude. Every frame of one scale and whole-degree latitude is a window on one pixel grid
// (its origin a whole pixel of that grid), so frames a little apart share their pixels: a
// place lies on the same pixel of both, moved by the difference of their origins.
class FrameProjection {
 public:
  FrameProjection() = default;
  // `areaDeg` in degrees; `centreY` is the page's distance from the aircraft to the top edge
  // in pixels and `rangeNm` the distance it stands for.
  FrameProjection(const GeoPoint& centre, const MapArea& areaDeg, int centreY, int rangeNm);

  const GeoPoint& Centre() const { return centre_; }
  const MapArea& AreaDeg() const { return areaDeg_; }
  int CentreY() const { return centreY_; }
  int RangeNm() const { return rangeNm_; }
  double PixelsPerNm() const { return k_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  double Kx() const { return kx_; }
  double Ky() const { return ky_; }
  double LonWest() const { return lonWest_; }
  double LatSouth() const { return latSouth_; }

  IntPoint GeoToFrame(const GeoPoint& p) const;
  // Single-precision form for base-map vertices.
  IntPoint GeoToFrame(float latRad, float lonRad) const;
  // Frame pixel to position (radians), without rounding.
  GeoPoint FrameToGeo(double fx, double fy) const;

  void SetPageMapping(const PageMapping& mapping) { mapping_ = mapping; }
  const PageMapping& Mapping() const { return mapping_; }
  IntPoint FrameToPage(double fx, double fy) const;
  IntPoint GeoToPage(const GeoPoint& p) const;
  // The position under a page pixel; false when no page mapping is set or it is degenerate.
  bool PageToGeo(double px, double py, GeoPoint& out) const;

  // Same bounds, scale numerator and range: the frame would be drawn alike.
  bool SameArea(const MapArea& areaDeg) const { return areaDeg_ == areaDeg; }
  bool SameScale(int centreY, int rangeNm) const { return centreY_ == centreY && rangeNm_ == rangeNm; }
  // Whether `other` lies on the same pixel grid, and then the step from a pixel of this frame
  // to the same pixel of `other` (other = this + offset).
  bool SameGrid(const FrameProjection& other) const { return kx_ == other.kx_ && ky_ == other.ky_ && kx_ > 0; }
  IntPoint OffsetTo(const FrameProjection& other) const {
    return {originX_ - other.originX_, other.originY_ - originY_};
  }

 private:
  GeoPoint centre_;
  MapArea areaDeg_;
  int centreY_ = 0;
  int rangeNm_ = 1;
  double k_ = 0;
  int width_ = 0;
  int height_ = 0;
  double lonWest_ = 0, latSouth_ = 0;
  double kx_ = 0, ky_ = 0;  // pixels per radian
  // The frame's west and north edges on the grid: pixel (0, 0).
  int originX_ = 0, originY_ = 0;
  PageMapping mapping_;
};

// Brings an angle difference into [-pi, pi).
double WrapPi(double radians);

}  // namespace kestra
