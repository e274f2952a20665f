// One display tick plus the paint of the whole window, as the 500 ms loop runs them, at
// 1280 x 800 with the simulator flying: on the EFIS page without data, and on every page over
// the demo region (base map, airports and navaids), the first frame built beforehand.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/CKestraApp.h"
#include "app/CMainFrame.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "display/common/DisplayPage.h"
#include "display/shell/qt/CKestraView.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"
#include "platform/Folders.h"
#include "platform/ProfileStore.h"

namespace {

// The demo region's files beside the program, copied into `folder`; false when the build
// made none.
bool CopyDemoRegion(const std::string& folder) {
  std::error_code error;
  for (const char* name : {"kestra-demo.ng2", "kestra-demo.map", "kestra-demo.elv"}) {
    std::filesystem::copy_file(std::string(KESTRA_DEMO_FOLDER) + name, folder + name, error);
    if (error) return false;
  }
  return true;
}

// `overlays`: flying direct to a user fix, its info box open (the right column of the nav-data
// boxes and the info box drawn too).
void TickAndPaint(benchmark::State& state, int page, bool demo, bool overlays = false) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestra-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string folder = pattern + "/";
  if (demo && !CopyDemoRegion(folder)) {
    state.SkipWithError("no demo region built");
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return;
  }
  kestra::OverrideProgramFolder(folder);
  kestra::OverrideDocumentsFolder(std::optional<std::string>(folder));
  kestra::ProcessState::Get().SetDataSearchPath(kestra::BuildDataSearchPath());
  {
    kestra::SettingsStore settings(std::make_unique<kestra::ProfileStore>(folder + "profile.ini"));
    settings.SetInt("Options", "Autoview", 0, true);
    kestra::ManualTickClock clock(1000);
    kestra::CKestraApp::Options options;
    options.answerDisclaimer = options.acknowledgeReport = options.quiet = true;
    options.portScanning = false;
    options.clock = &clock;
    kestra::CKestraApp app(settings, options);
    app.InitInstance();
    while (!app.View().Loading().ViewReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    app.Router().Execute(kestra::cmd::kSimulator);
    app.View().Pages().SetPage(page);
    if (overlays) {
      const kestra::GeoPoint here = app.Doc().CurrentPosition();
      app.Doc().SetUserFix({}, std::string_view("BENCH"), kestra::GeoPoint(here.lat + 0.002, here.lon + 0.002), false);
      app.Doc().DirectTo("f.U.BENCH", "", kestra::kNoAltitude);
      app.View().SelectMapLabel({"f.U.BENCH", 700, 300});
    }
    app.View().resize(1280, 800);
    QImage window(1280, 800, QImage::Format_RGB32);
    app.View().OnTick();
    app.View().RenderSurface();  // asks for the first frame
    if (kestra::MapEngine* engine = app.View().Map().Engine()) engine->WaitIdle();
    for (auto _ : state) {
      clock.Advance(500);
      app.View().OnTick();
      const QImage& surface = app.View().RenderSurface();
      QPainter p(&window);
      p.drawImage(0, 0, surface);  // the paint's one transfer
      benchmark::DoNotOptimize(window.constBits());
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}
void BM_TickAndPaint(benchmark::State& state) { TickAndPaint(state, kestra::kPageEfis, false); }
BENCHMARK(BM_TickAndPaint)->Unit(benchmark::kMicrosecond);

// Arg: the page (0 Map, track up; 1 Map+HSI; 2 HSI; 3 EFIS; 4 Satellite; 5 North-Up;
// 6 FlightPlan; 7 Nearest-Airport; 8 Vanta).
void BM_TickAndPaintDemoMap(benchmark::State& state) { TickAndPaint(state, static_cast<int>(state.range(0)), true); }
BENCHMARK(BM_TickAndPaintDemoMap)->DenseRange(0, kestra::kPageCount - 1)->Unit(benchmark::kMicrosecond);

// The Map page with a direct-to and a tapped label's info box over it.
void BM_TickAndPaintDemoMapOverlays(benchmark::State& state) { TickAndPaint(state, kestra::kPageMap, true, true); }
BENCHMARK(BM_TickAndPaintDemoMapOverlays)->Unit(benchmark::kMicrosecond);

}  // namespace

// The application object lives on main's stack, so it goes before Qt's own exit handlers run
// (a static one would be destroyed after them, and the program would crash on exit).
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
