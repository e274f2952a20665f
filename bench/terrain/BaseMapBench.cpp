// Selecting and thinning one feature class of a dense region for a 65 nm frame, the step that
// dominates a base-map frame build.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "terrain/BaseMapSet.h"
#include "terrain/MapDetail.h"
#include "terrain/MapWriter.h"
#include "terrain/StringReportSink.h"
#include "terrain/ThinningSink.h"
#include "terrain/VertexThinner.h"

namespace {

using namespace kestra;

// The size of the demo region (New York / New Jersey): 4.5 x 2.5 degrees.
constexpr MapArea kRegion{-76.5, -72.0, 39.5, 42.0};
// A 65 nm range frame on an 800 x 600 page with the aircraft low on the page, with margins.
constexpr MapArea kFrame{-76.4, -72.1, 39.6, 41.9};
constexpr double kScale = 5.0;  // pixels per nautical mile
constexpr int kRangeNm = 65;

// Winding polylines (roads) or small closed rings (populated areas), deterministic.
MapSheetData DenseRegion(int featureClass, int count, int vertices) {
  MapSheetData sheet;
  sheet.region = kRegion;
  std::mt19937 random(42);
  std::uniform_real_distribution<double> lon(kRegion.west + 0.1, kRegion.east - 0.1);
  std::uniform_real_distribution<double> lat(kRegion.south + 0.1, kRegion.north - 0.1);
  std::uniform_real_distribution<double> step(-0.004, 0.006);
  for (int i = 0; i < count; ++i) {
    MapFeatureData f;
    f.featureClass = featureClass;
    std::vector<LonLat> ring;
    double x = lon(random), y = lat(random);
    for (int v = 0; v < vertices; ++v) {
      ring.push_back({x, y});
      x += step(random);
      y += step(random);
    }
    if (featureClass == 5) ring.push_back(ring.front());
    f.rings = {ring};
    f.label = i % 8 == 0 ? "Road " + std::to_string(i % 500) : "";
    sheet.features.push_back(f);
  }
  return sheet;
}

class CountingSink : public MapFeatureSink {
 public:
  void OnFeature(const MapFeature& f) override {
    ++parts;
    vertices += f.values.size() / 2;
  }
  size_t parts = 0;
  size_t vertices = 0;
};

void SelectAndThin(benchmark::State& state, int featureClass) {
  const int count = static_cast<int>(state.range(0));
  std::string path = (std::filesystem::temp_directory_path() /
                      ("kestra-bench-" + std::to_string(featureClass) + "-" + std::to_string(count) + ".map"))
                         .string();
  std::string error;
  if (!WriteMapFiles(path, DenseRegion(featureClass, count, 16), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  BaseMapSet set;
  StringReportSink report;
  if (!set.Add(path, report, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  int detail = mapdetail::DetailLevel(featureClass, kRangeNm);
  CountingSink counted;
  for (auto _ : state) {
    counted = CountingSink();
    ThinningSink thinning(kFrame, detail, counted);
    BaseMapSelection selection = set.SelectFiles(kFrame, kScale);
    BaseMapSet::DrawClass(selection, 0, featureClass, thinning, 0);
    benchmark::DoNotOptimize(counted.vertices);
  }
  state.counters["features"] = static_cast<double>(counted.parts);
  state.counters["kept_vertices"] = static_cast<double>(counted.vertices);
  set.Release();
  std::filesystem::remove(path);
  std::filesystem::remove(path.substr(0, path.size() - 4) + ".elv");
}

void BM_SelectAndThinRoads(benchmark::State& state) { SelectAndThin(state, 2); }
void BM_SelectAndThinPopulated(benchmark::State& state) { SelectAndThin(state, 5); }

BENCHMARK(BM_SelectAndThinRoads)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAndThinPopulated)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
