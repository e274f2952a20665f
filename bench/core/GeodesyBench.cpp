/*
 * Times the distance, course and destination calculations, one call per iteration. Each benchmark
 * makes the same 1024 points before its loop, so generating them is not measured.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Geodesy.h"

namespace kestra {
namespace {

// A spread of pairs so that the branch predictor and the caches see realistic input.
std::vector<GeoPoint> Points() {
  std::vector<GeoPoint> points;
  // Radians: latitudes stay within about 1.26 and longitudes within 3.0, short of the poles and
  // the date line.
  for (int i = 0; i < 1024; ++i)
    points.emplace_back((i % 160 - 80) * 0.0157 + i * 1e-5, (i % 350 - 175) * 0.0171 - i * 1e-5);
  return points;
}

void BM_DistanceNm(benchmark::State& state) {
  auto points = Points();
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index because 1024 is a power of two: i = 1000 pairs with point 13.
    benchmark::DoNotOptimize(DistanceNm(points[i & 1023], points[(i + 37) & 1023]));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DistanceNm);

void BM_Course(benchmark::State& state) {
  auto points = Points();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Course(points[i & 1023], points[(i + 37) & 1023]));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Course);

void BM_DestinationPoint(benchmark::State& state) {
  auto points = Points();
  size_t i = 0;
  for (auto _ : state) {
    const GeoPoint& p = points[i & 1023];
    // Distances cycle through 0.010 to 0.017 radians and courses from 0 to 6.25, just under a full
    // turn.
    benchmark::DoNotOptimize(DestinationPoint(p.lat, p.lon, 0.01 + (i & 7) * 1e-3, (i & 255) * 0.0245));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DestinationPoint);

}  // namespace
}  // namespace kestra
