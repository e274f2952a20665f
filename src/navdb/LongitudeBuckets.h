#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>

#include "core/Geodesy.h"

namespace kestra {

inline constexpr int kBucketCount = 360;

// The bucket of a whole degree of longitude: brought into [-180, 180), plus 180.
inline int BucketOfDegree(long degree) {
  long d = ((degree + 180) % 360 + 360) % 360;
  return static_cast<int>(d);
}
// The bucket of a longitude in radians (its floor in whole degrees).
inline int BucketOfLongitude(double lonRad) {
  double d = std::floor(lonRad * kDegPerRad);
  if (!std::isfinite(d) || std::fabs(d) > 1e9) return 0;
  return BucketOfDegree(static_cast<long>(d));
}

// The whole degrees of longitude an area touches, from floor(west) up to but not including
// ceil(east), going east: across the 180 degree meridian `end` passes 180, so a caller takes
// each degree modulo 360 (BucketOfDegree). At most the whole earth; none for a box that is
// not finite.
struct LongitudeDegrees {
  long first = 0;
  long end = 0;
};
inline LongitudeDegrees LongitudeDegreesOf(double westDeg, double eastDeg) {
  if (!std::isfinite(westDeg) || !std::isfinite(eastDeg) || std::fabs(westDeg) > 1e6 || std::fabs(eastDeg) > 1e6)
    return {};
  if (eastDeg < westDeg) eastDeg += 360.0;
  const long first = static_cast<long>(std::floor(westDeg));
  const long end = static_cast<long>(std::ceil(eastDeg));
  return {first, std::min(end, first + kBucketCount)};
}

// 360 lists of values by whole degree of longitude, each sorted by latitude (radians); a value
// whose latitude equals that of values already there goes behind them.
template <typename T>
class LongitudeBuckets {
 public:
  using Bucket = std::multimap<double, T>;

  void Insert(double latRad, double lonRad, T value) {
    buckets_[BucketOfLongitude(lonRad)].emplace(latRad, std::move(value));
  }
  Bucket& At(int index) { return buckets_[((index % kBucketCount) + kBucketCount) % kBucketCount]; }
  const Bucket& At(int index) const {
    return buckets_[((index % kBucketCount) + kBucketCount) % kBucketCount];
  }
  void Clear() {
    for (Bucket& b : buckets_) b.clear();
  }

 private:
  std::array<Bucket, kBucketCount> buckets_;
};

}  // namespace kestra
