#pragma once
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
