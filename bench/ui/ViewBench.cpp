// One display tick plus the paint of the whole window, as the 500 ms loop runs them, at
// 1280 x 800 on the EFIS page with the simulator flying (the busiest page this program draws).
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
#include "display/model/DisplayPage.h"
#include "display/view/CKestraView.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"
#include "platform/Folders.h"
#include "platform/ProfileStore.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "bench_ui";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

void BM_TickAndPaint(benchmark::State& state) {
  Application();
  std::string pattern = (std::filesystem::temp_directory_path() / "kestra-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string folder = pattern + "/";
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
    app.View().Pages().SetPage(kestra::kPageEfis);
    app.View().resize(1280, 800);
    QImage window(1280, 800, QImage::Format_RGB32);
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
BENCHMARK(BM_TickAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
