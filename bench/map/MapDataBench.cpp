// The moving map over real data: frame builds and pages from a ready frame over the demo
// region (OurAirports, Natural Earth, SRTM; a database made current from the same tables) and
// over an 8 x 8 degree region of synthetic 3" elevation models with the same layers, at 5, 25
// and 100 nm, north-up and turned 40 degrees, each run on 1 and on 4 cores; and the frame a
// moving aircraft needs next, built from what it shares with the one before.
//
// The regions are compiled on the first run into build/bench-data/ (the 8 x 8 one takes a
// minute and 180 MB of elevation tiles there), and again when a tool that makes them changed.
// Run plainly, this program runs itself once per core count (pinned with the CPU affinity,
// like taskset) and twice in turn, so that both counts see the same machine load.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "display/map/FrameArea.h"
#include "display/map/MapFrame.h"
#include "display/map/StillMapDocument.h"
#include "display/map/WorkerPool.h"
#include "navdb/loading/FolderLoad.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

const fs::path kData = KESTRA_BENCH_DATA;
const fs::path kBin = KESTRA_BIN_DIR;
const fs::path kSource = KESTRA_SOURCE_DIR;

bool Run(const std::string& command) {
  std::fprintf(stderr, "  %s\n", command.c_str());
  return std::system((command + " > /dev/null").c_str()) == 0;
}

// The demo region's layers, as the build compiles the demo map.
std::string Layers() {
  const std::string ne = (kSource / "data/demo-region/naturalearth").string() + "/";
  return " --lakes " + ne + "ne_10m_lakes.geojson " + ne + "ne_10m_lakes_north_america.geojson --rivers " + ne +
         "ne_10m_rivers_north_america.geojson --major-rivers " + ne + "ne_10m_rivers_lake_centerlines.geojson" +
         " --railroads " + ne + "ne_10m_railroads_north_america.geojson --urban " + ne + "ne_50m_urban_areas.geojson" +
         " --places " + ne + "ne_10m_populated_places.geojson --boundaries " + ne +
         "ne_50m_admin_1_states_provinces_lines.geojson";
}

// Whether `made` is missing or older than `from`, the program or file it is made with.
bool Stale(const fs::path& made, const fs::path& from) {
  std::error_code error;
  const auto madeTime = fs::last_write_time(made, error);
  if (error) return true;
  const auto fromTime = fs::last_write_time(from, error);
  return !error && madeTime < fromTime;
}

// Compiles what is missing or older than the tool that makes it (a changed importer gives
// another map); false when a step fails.
bool PrepareData() {
  const fs::path demo = kData / "demo", region = kData / "region8";
  const fs::path db = kBin / "kestra-db", map = kBin / "kestra-map";
  const fs::path regionTool = kData.parent_path() / "bench-tools/make-bench-region";
  fs::create_directories(demo);
  if (Stale(demo / "current.ng2", db)) {
    // Dated today, so the database is current.
    if (!Run(db.string() + " import --out " + (demo / "current.ng2").string() +
             " --bbox -76.5 -72 39.5 42 --default 41.067001 -73.707603 --ourairports " +
             (kSource / "data/demo-region/ourairports").string()))
      return false;
  }
  for (const char* file : {"kestra-demo.map", "kestra-demo.elv"}) {
    if (Stale(demo / file, kBin / file)) fs::copy_file(kBin / file, demo / file, fs::copy_options::overwrite_existing);
  }
  if (Stale(region / "land.geojson", regionTool)) {
    std::fprintf(stderr, "Writing the synthetic 8 x 8 degree region into %s (once):\n", region.c_str());
    if (!Run(regionTool.string() + " " + region.string() + " -78 37 8")) return false;
  }
  if (Stale(region / "region8.map", map) || Stale(region / "region8.map", region / "land.geojson")) {
    std::string dem;
    for (const auto& entry : fs::directory_iterator(region / "dem")) dem += " " + entry.path().string();
    if (!Run(map.string() + " build --out " + (region / "region8.map").string() + " --bbox -78 -70 37 45 --land " +
             (region / "land.geojson").string() + Layers() + " --dem" + dem))
      return false;
  }
  if (Stale(region / "current.ng2", demo / "current.ng2"))
    fs::copy_file(demo / "current.ng2", region / "current.ng2", fs::copy_options::overwrite_existing);
  return true;
}

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// One loaded region with the aircraft over Westchester County (KHPN).
struct Region {
  NavDatabase database;
  StillMapDocument document;
  ColorTable colours;
  AirspaceFinder airspace{database.BinarySet()};
  ManualTickClock clock;
  MapSources sources;

  explicit Region(const std::string& folder, std::shared_ptr<WorkerPool> workers) {
    LoadFoldersQuietly(database, folder);
    document.position = Deg(41.067, -73.708);
    document.altitudeFt = 4500;
    document.groundSpeedKt = 120;
    sources.document = &document;
    sources.colours = &colours;
    sources.baseMap = &database.BaseMap();
    sources.database = &database;
    sources.airspace = &airspace;
    sources.clock = &clock;
    sources.workers = std::move(workers);
  }
};

Region& Loaded(const char* name) {
  static std::shared_ptr<WorkerPool> workers = std::make_shared<WorkerPool>(WorkerPool::ThreadsForThisProcess());
  static std::map<std::string, std::unique_ptr<Region>> regions;
  auto& r = regions[name];
  if (!r) r = std::make_unique<Region>((kData / name).string(), workers);
  return *r;
}

// A page as the track-up pages have it: the aircraft 30 px below the middle.
PageFrame Page(int width) { return {width, width * 5 / 8, width / 2, width * 5 / 16 + 30}; }

std::unique_ptr<MapFrame> NewFrame(Region& r, int range, int track, const PageFrame& page) {
  FrameRequest request;
  request.position = r.document.position;
  request.rotationDeg = track;
  request.trackDeg = track;
  request.centreY = page.centreY;
  request.rangeNm = range;
  request.page = page;
  return std::make_unique<MapFrame>(r.document.position, ComputeFrameArea(request, page), page.centreY, range,
                                    r.sources);
}

// Args: range, track (0 north-up).
void FrameBuild(benchmark::State& state, const char* region) {
  Region& r = Loaded(region);
  const int range = static_cast<int>(state.range(0)), track = static_cast<int>(state.range(1));
  const PageFrame page = Page(1280);
  bool drawn = false;
  for (auto _ : state) {
    auto frame = NewFrame(r, range, track, page);
    frame->Build(0x7FE07FE, page.width, [](int) {});
    drawn = frame->HasBaseMap();
  }
  if (!drawn) state.SkipWithError("the frame has no base map");
}

// A frame the aircraft needs after flying on from the last one until the page came within
// 50 pixels of its edge (about 0.64 times the range along the track), built from what it
// shares with the last one, as the engine builds it. Args: range, track.
void FrameMove(benchmark::State& state, const char* region) {
  Region& r = Loaded(region);
  const int range = static_cast<int>(state.range(0)), track = static_cast<int>(state.range(1));
  const PageFrame page = Page(1280);
  std::shared_ptr<MapFrame> before = NewFrame(r, range, track, page);
  before->Build(0x7FE07FE, page.width, [](int) {});
  const GeoPoint start = r.document.position;
  const double heading = (track == 0 ? 90 : track) * kRadPerDeg;
  r.document.position = DestinationPoint(start.lat, start.lon, 0.64 * range / kNmPerRad, heading);
  double share = 0;
  for (auto _ : state) {
    auto frame = NewFrame(r, range, track, page);
    frame->SeedFrom(before);
    frame->Build(0x7FE07FE, page.width, [](int) {});
    share = frame->HasBaseMap() ? frame->BaseMap()->SeededShare() : 0;
  }
  r.document.position = start;
  state.counters["shared"] = share;
}

// Args: track, page width; 25 nm.
void PageRender(benchmark::State& state, const char* region) {
  Region& r = Loaded(region);
  const int track = static_cast<int>(state.range(0));
  const PageFrame page = Page(static_cast<int>(state.range(1)));
  auto frame = NewFrame(r, 25, track, page);
  frame->Build(0x7FE07FE, page.width, [](int) {});
  RenderArgs args;
  args.position = r.document.position;
  args.rotationDeg = track;
  args.trackDeg = track;
  args.trackUp = track != 0;
  args.page = page;
  for (auto _ : state) {
    r.clock.Advance(100);  // past the page cache: every rendering draws
    IntPoint at;
    int flags;
    benchmark::DoNotOptimize(frame->Render(args, at, flags));
  }
}

void Register() {
  for (const char* region : {"demo", "region8"}) {
    benchmark::RegisterBenchmark((std::string("FrameBuild/") + region).c_str(), FrameBuild, region)
        ->ArgsProduct({{5, 25, 100}, {0, 40}})
        ->ArgNames({"nm", "track"})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("FrameMove/") + region).c_str(), FrameMove, region)
        ->ArgsProduct({{5, 25, 100}, {0, 40}})
        ->ArgNames({"nm", "track"})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("PageRender/") + region).c_str(), PageRender, region)
        ->ArgsProduct({{0, 40}, {1280, 2560}})
        ->ArgNames({"track", "width"})
        ->Unit(benchmark::kMillisecond);
  }
}

// The first `cores` CPUs this process may use.
bool PinTo(int cores) {
  cpu_set_t allowed, pinned;
  CPU_ZERO(&pinned);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &pinned);
      ++taken;
    }
  }
  return taken == cores && sched_setaffinity(0, sizeof pinned, &pinned) == 0;
}

int RunPinned(int argc, char** argv) {
  int status = 0;
  for (int round = 1; round <= 2; ++round) {
    for (int cores : {1, 4}) {
      std::printf("\n=== round %d, %d core%s ===\n", round, cores, cores > 1 ? "s" : "");
      std::fflush(stdout);
      const pid_t child = fork();
      if (child == 0) {
        if (!PinTo(cores)) {
          std::fprintf(stderr, "bench_map_data: cannot run on %d cores here\n", cores);
          _exit(0);
        }
        setenv("KESTRA_BENCH_CORES", std::to_string(cores).c_str(), 1);
        execv("/proc/self/exe", argv);
        _exit(127);
      }
      int result = 0;
      if (child < 0 || waitpid(child, &result, 0) < 0 || !WIFEXITED(result) || WEXITSTATUS(result) != 0) status = 1;
    }
  }
  (void)argc;
  return status;
}

}  // namespace
}  // namespace kestra

int main(int argc, char** argv) {
  using namespace kestra;
  if (!std::getenv("KESTRA_BENCH_CORES")) {
    if (!PrepareData()) {
      std::fprintf(stderr, "bench_map_data: the benchmark regions could not be compiled\n");
      return 1;
    }
    return RunPinned(argc, argv);
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
