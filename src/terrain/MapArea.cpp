#include "terrain/MapArea.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/TrigTable.h"

namespace kestra {

namespace {

double Wrapped(double value, double period) {
  value = PositiveModulo(value, period);
  return value >= period / 2 ? value - period : value;
}

// Overlap of [lo, hi] with [0, length]; a point overlaps when inside, a longer span only
// when it shares more than a point.
bool Overlap(double lo, double hi, double length, AreaSpan& out) {
  double from = std::max(lo, 0.0);
  double to = std::min(hi, length);
  bool meets = hi > lo ? to > from : to >= from;
  if (meets) out = {from, to};
  return meets;
}

}  // namespace

double MapArea::Width() const {
  double w = east - west;
  return w < 0 ? w + 360 : w;
}

double MapArea::Height() const {
  double h = north - south;
  return h < 0 ? h + 180 : h;
}

bool IntersectSpan(double lo, double length, double regionLength, double period, AreaSpan& out) {
  // The span may reach the region from one period earlier or later as well.
  AreaSpan a;
  AreaSpan b;
  bool hitA = Overlap(lo, lo + length, regionLength, a);
  bool hitB = Overlap(lo + period, lo + period + length, regionLength, b);
  if (!hitB) hitB = Overlap(lo - period, lo - period + length, regionLength, b);
  if (hitA && hitB) {
    out = {std::min(a.from, b.from), std::max(a.to, b.to)};
  } else if (hitA) {
    out = a;
  } else if (hitB) {
    out = b;
  }
  return hitA || hitB;
}

namespace {

// The area's start measured from the region's edge: in [0, period), or negative when the area
// starts before the region and reaches into it (so that wide regions, up to the whole globe,
// and areas overlapping their west edge both come out right).
AreaSpan Relative(double areaStart, double areaLength, double regionStart, double regionLength, double period) {
  double from = PositiveModulo(areaStart - regionStart, period);
  if (from > regionLength && from - period + areaLength > 0) from -= period;
  return {from, from + areaLength};
}

}  // namespace

AreaSpan RelativeLongitudes(const MapArea& area, const MapArea& region) {
  return Relative(area.west, area.Width(), region.west, region.Width(), 360);
}

AreaSpan RelativeLatitudes(const MapArea& area, const MapArea& region) {
  return Relative(area.south, area.Height(), region.south, region.Height(), 180);
}

bool IntersectArea(const MapArea& area, const MapArea& region, AreaSpan& lon, AreaSpan& lat) {
  AreaSpan rl = RelativeLongitudes(area, region);
  AreaSpan rt = RelativeLatitudes(area, region);
  return IntersectSpan(rl.from, rl.to - rl.from, region.Width(), 360, lon) &&
         IntersectSpan(rt.from, rt.to - rt.from, region.Height(), 180, lat);
}

bool IsSmallArea(const MapArea& area) {
  double c = CosDeg(RoundHalfAway(area.MidLatitude()));
  return c * area.Width() < 1.0 && area.Height() < 1.0;
}

bool BoundsMeet(const MapArea& area, float west, float east, float south, float north) {
  // Touching counts as meeting: a feature on the area's edge may still show a pixel. NaN
  // bounds of a damaged record meet nothing.
  if (!(south <= area.north && north >= area.south)) return false;
  MapArea bounds{west, east, south, north};
  double lo = Wrapped(bounds.west - area.west, 360);
  double width = bounds.Width();
  for (double shift : {0.0, 360.0, -360.0}) {
    if (lo + shift <= area.Width() && lo + shift + width >= 0) return true;
  }
  return false;
}

}  // namespace kestra
