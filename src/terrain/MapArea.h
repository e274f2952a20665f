#pragma once

namespace kestra {

// A geographic rectangle in degrees. East may be less than west when the rectangle crosses
// the 180 degree meridian; its width is then east - west + 360.
struct MapArea {
  double west = 0;
  double east = 0;
  double south = 0;
  double north = 0;

  double Width() const;   // degrees of longitude, 0 ... 360
  double Height() const;  // degrees of latitude, 0 ... 180
  double MidLatitude() const { return south + Height() / 2; }
  friend bool operator==(const MapArea&, const MapArea&) = default;
};

// A span of an area measured from the west (or south) edge of a region, in degrees.
struct AreaSpan {
  double from = 0;
  double to = 0;
};

// The part of [lo, lo + length] that falls inside [0, regionLength], for a span already
// measured from the region's edge and wrapped by `period` (360 for longitudes, 180 for
// latitudes). False when they do not meet; a span of zero length meets a region that
// contains it, a longer span must overlap it by more than a point.
bool IntersectSpan(double lo, double length, double regionLength, double period, AreaSpan& out);

// The area's longitudes (latitudes) measured from the region's west (south) edge: a start in
// [0, 360) (or [0, 180)), or a negative one for an area that starts before the region and
// reaches into it.
AreaSpan RelativeLongitudes(const MapArea& area, const MapArea& region);
AreaSpan RelativeLatitudes(const MapArea& area, const MapArea& region);

// Both spans of `area` inside `region`; false when they do not overlap.
bool IntersectArea(const MapArea& area, const MapArea& region, AreaSpan& lon, AreaSpan& lat);

// Small areas are read through the spatial indexes: both cos(mid-latitude) x width and the
// height below one degree (cosine of the rounded mid-latitude from the whole-degree table).
bool IsSmallArea(const MapArea& area);

// Whether a feature's bounds meet the area (longitudes with wrap-around).
bool BoundsMeet(const MapArea& area, float west, float east, float south, float north);

}  // namespace kestra
