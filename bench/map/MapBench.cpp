// Page rendering from a ready frame and frame builds over a dense generated region.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <filesystem>
#include <random>

#include "display/map/FrameArea.h"
#include "display/map/LabelPictureCache.h"
#include "display/map/MapFrame.h"
#include "display/map/PageCorners.h"
#include "display/map/StillMapDocument.h"
#include "display/map/WorkerPool.h"
#include "navdb/VorRecord.h"
#include "terrain/MapWriter.h"
#include "terrain/StringReportSink.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// A motionless aircraft at 45N 7E, the middle of the generated region and the position that the
// frames and pages below are built around.
class NullDocument : public StillMapDocument {
 public:
  NullDocument() {
    position = Deg(45, 7);
    groundSpeedKt = 120;
    altitudeFt = 5000;
  }
};

// A 10 x 8 degree region around 45N 7E: elevation bands, lakes, roads, rivers and towns.
struct DenseRegion {
  std::string folder;
  BaseMapSet set;
  NavDatabase database;
  NullDocument document;
  ColorTable colours;

  DenseRegion() {
    folder = (std::filesystem::temp_directory_path() / "kestra-bench-map").string();
    std::filesystem::create_directories(folder);
    // The fixed seed gives the same region in each run of a build. All features and VORs draw from
    // this one generator, so an extra draw anywhere changes everything generated after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    MapSheetData s;
    s.region = MapArea{2, 12, 41, 49};
    // An irregular outline whose radius varies between 0.7 and 1.0 times r. Latitude offsets are
    // scaled by 0.7 because a degree of longitude at 45N is only about 0.71 of a degree of
    // latitude, which leaves the shape roughly round on the ground.
    auto ring = [&](double cx, double cy, double r, int n) {
      std::vector<LonLat> pts;
      for (int i = 0; i <= n; ++i) {
        double a = 2 * kPi * (i % n) / n, rr = r * (0.7 + 0.3 * u(rng));
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a) * 0.7});
      }
      return pts;
    };
    auto feature = [](int cls, std::vector<LonLat> ring) {
      MapFeatureData f;
      f.featureClass = cls;
      f.rings = {std::move(ring)};
      return f;
    };
    s.features.push_back(feature(14, {{2, 41}, {12, 41}, {12, 49}, {2, 49}, {2, 41}}));
    for (int i = 0; i < 3000; ++i) {
      // Centres keep 0.2 degrees from the region's edge but radii go up to 0.35, so an outline
      // near the edge can reach past it.
      MapFeatureData f = feature(4, ring(2.2 + 9.6 * u(rng), 41.2 + 7.6 * u(rng), 0.05 + 0.3 * u(rng), 40));
      f.elevationFt = static_cast<int>(200 + 9000 * u(rng));
      s.features.push_back(std::move(f));
    }
    for (int i = 0; i < 800; ++i) {
      s.features.push_back(feature(1, ring(2.2 + 9.6 * u(rng), 41.2 + 7.6 * u(rng), 0.02 + 0.05 * u(rng), 24)));
      s.features.push_back(feature(5, ring(2.2 + 9.6 * u(rng), 41.2 + 7.6 * u(rng), 0.01 + 0.03 * u(rng), 16)));
    }
    for (int cls : {2, 3, 6, 7}) {
      for (int i = 0; i < 600; ++i) {
        std::vector<LonLat> line;
        double x = 2.5 + 9 * u(rng), y = 41.5 + 7 * u(rng);
        for (int k = 0; k < 40; ++k) {
          // The clamp matters at the east edge: a line starting at 11.5 can take 39 steps of up to
          // 0.014 degrees and would end at 12.046, outside the region.
          line.push_back({std::clamp(x, 2.0, 12.0), std::clamp(y, 41.0, 49.0)});
          x += 0.02 * (u(rng) - 0.3);
          y += 0.02 * (u(rng) - 0.4);
        }
        // Here the single ring holds an open line of 40 points, not an outline.
        MapFeatureData f = feature(cls, line);
        if (i % 10 == 0) f.label = "Road " + std::to_string(i);
        s.features.push_back(std::move(f));
      }
    }
    s.gridColumns = 10;
    s.gridRows = 8;
    // One value for each one-degree cell, 10 x 8 = 80. 9200 is the upper bound of the random
    // elevations above, 200 + 9000, so it has to change with them and with the grid size.
    s.maxElevation.assign(80, 9200);
    std::string error;
    std::string path = folder + "/dense.map";
    // A failure throws, so that no benchmark goes on to measure a region without its base map.
    if (!WriteMapFiles(path, s, error)) throw std::runtime_error(error);
    StringReportSink report;
    if (!set.Add(path, report, error)) throw std::runtime_error(error);
    // 300 VORs within the 40 nm page.
    for (int i = 0; i < 300; ++i) {
      auto vor = std::make_unique<VorRecord>();
      vor->SetKey("v.V" + std::to_string(i));
      vor->position = Deg(45 - 0.5 + 1.0 * u(rng), 7 - 0.8 + 1.6 * u(rng));
      vor->usage = kUsageLow;
      database.AddNav(std::move(vor), false);
    }
  }
  ~DenseRegion() { std::filesystem::remove_all(folder); }

  // The sources refer to this object's own members, so the region has to outlive the frames built
  // from them. Clock and label pictures are left for the caller to fill in.
  MapSources Sources() {
    MapSources s;
    s.document = &document;
    s.colours = &colours;
    s.baseMap = &set;
    s.database = &database;
    return s;
  }
};

// Built on the first call and then shared by the benchmarks. They call this before their timed
// loops, so the generation is not measured.
DenseRegion& Region() {
  static DenseRegion region;
  return region;
}

// The area the engine asks for: a 1280 x 800 page, aircraft 400 px from the top, north-up.
MapArea AreaAround(int rangeNm) {
  FrameRequest r;
  r.position = Deg(45, 7);
  r.rotationDeg = 0;
  r.centreY = 400;
  r.rangeNm = rangeNm;
  r.page = {1280, 800, 640, 400};
  return ComputeFrameArea(r, r.page);
}

// Args: range; with (1) or without (0) the navaid pictures of the frames before, as the
// engine keeps them.
void BuildFrame(benchmark::State& state) {
  const int range = static_cast<int>(state.range(0));
  DenseRegion& r = Region();
  MapArea area = AreaAround(range);
  MapSources sources = r.Sources();
  // Created outside the loop and shared through the sources, so the pictures made in the first
  // iteration are there for the later ones.
  if (state.range(1)) sources.labelPictures = std::make_shared<LabelPictureCache>();
  for (auto _ : state) {
    // A new frame per iteration makes each build start without the previous result; constructing
    // and destroying the frame are part of the measured time.
    MapFrame frame(Deg(45, 7), area, 400, range, sources);
    frame.Build(0x7FE07FE, 1280, [](int) {});
    benchmark::DoNotOptimize(frame.HasBaseMap());
  }
}
BENCHMARK(BuildFrame)->Args({25, 0})->Args({25, 1})->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);

void RenderPage(benchmark::State& state) {
  DenseRegion& r = Region();
  ManualTickClock clock;
  MapSources sources = r.Sources();
  sources.clock = &clock;
  // The VORs come from the database alone, so leaving it out removes their labels, and comparing
  // the two settings shows what those labels cost.
  if (state.range(1) == 0) sources.database = nullptr;
  MapFrame frame(Deg(45, 7), AreaAround(40), 400, 40, sources);
  // Built once before the loop, so that only rendering is timed.
  frame.Build(0x7FE07FE, 1280, [](int) {});
  RenderArgs a;
  a.position = Deg(45, 7);
  a.rotationDeg = static_cast<int>(state.range(0));
  a.page = {1280, 800, 640, 400};
  int drawn = 0;
  for (auto _ : state) {
    clock.Advance(100);  // past the page cache: every rendering draws
    IntPoint at;
    int flags;
    benchmark::DoNotOptimize(frame.Render(a, at, flags));
    // Counting the drawn labels is kept out of the measurement. The count starts again at zero in
    // each iteration, so the counter reports the last page and not a sum.
    state.PauseTiming();
    drawn = 0;
    for (const MapLabel& l : frame.Overlay()->Labels()) drawn += l.Drawn();
    state.ResumeTiming();
  }
  state.counters["labels"] = drawn;
}
// Args: rotation, with (1) or without (0) the 300 navaid labels.
BENCHMARK(RenderPage)->Args({0, 1})->Args({37, 1})->Args({0, 0})->Args({37, 0})->Unit(benchmark::kMillisecond);

// The page copy alone: a page from a frame bitmap 1.5 times its size each way (as the engine
// makes them) through the palette. Args: rotation, page width (the height is 5/8 of it), with
// (1) or without (0) the worker pool over the process's cores.
void ComposePage(benchmark::State& state) {
  // Integer arithmetic throughout: a width of 1280 gives a page of 1280 x 800 and a frame of 1920
  // x 1200.
  const int w = static_cast<int>(state.range(1)), h = w * 5 / 8, fw = w * 3 / 2, fh = h * 3 / 2;
  std::vector<uint8_t> frame(static_cast<size_t>(fw) * fh);
  // A varying pattern, cut to eight bits, makes the copy look up changing palette entries instead
  // of a single one.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i * 31 / 7);
  std::vector<uint32_t> page(static_cast<size_t>(w) * h), palette(256);
  // A grey ramp with the top byte full: index 128 becomes 0xFF808080.
  for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | uint32_t(i) * 0x010101u;
  PageCorners corners = PageCorners::Compute({fw / 2, fh / 2}, {w, h, w / 2, h / 2}, static_cast<int>(state.range(0)));
  std::unique_ptr<WorkerPool> pool;
  // The threads are started before the loop, so their creation is not timed; without a pool,
  // RotateCopy receives a null pointer.
  if (state.range(2)) pool = std::make_unique<WorkerPool>(WorkerPool::ThreadsForThisProcess());
  for (auto _ : state) {
    RotateCopy(frame.data(), fw, fh, fw, page.data(), w, h, w, corners, palette.data(), nullptr, pool.get());
    benchmark::DoNotOptimize(page.data());
  }
  // The pixels of one page are multiplied by the iterations and divided by the time, and the
  // inversion turns that rate into time per pixel: 1,024,000 pixels in 1.024 ms come to one
  // nanosecond each.
  state.counters["ns_per_pixel"] = benchmark::Counter(double(w) * h, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}
BENCHMARK(ComposePage)
    ->ArgsProduct({{0, 37}, {1280, 2560}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestra

int main(int argc, char** argv) {
  // Has to be set before the application object is constructed, since Qt picks its platform plugin
  // there; with the offscreen one the benchmarks run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
