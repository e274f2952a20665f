#pragma once
#include <vector>

#include "core/Geodesy.h"

namespace kestra {

// The outline points worth projecting at a map scale: a point closer to the last kept one
// than the tolerance in both latitude and longitude is dropped; the first and the last
// point of a part always stay.
class OutlineThinner {
 public:
  explicit OutlineThinner(double toleranceRad) : tolerance_(toleranceRad) {}
  // The tolerance of a map range on a page: ten pixels' worth of arc, one minute of arc per
  // nautical mile (0 for a page without width).
  static double ToleranceFor(int rangeNm, int pageWidth);

  // `floats` are latitude/longitude pairs in radians, as stored; an odd last value and
  // points that are no place on the earth (not finite, beyond the poles, longitudes beyond
  // two turns) are left out.
  std::vector<GeoPoint> Thin(const float* floats, int count) const;

 private:
  double tolerance_;
};

}  // namespace kestra
