#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CKestraApp.h"
#include "app/CMainFrame.h"
#include "app/StartOptions.h"
#include "gps/PortName.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "display/view/CKestraView.h"
#include "display/view/QtDisplay.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"

namespace {

bool WantsScreenshot(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) return true;
  return false;
}

// After the load report: the simulator and the page asked for, the real tick for the given
// time, then the picture of the whole main window.
void ScheduleScreenshot(kestra::CKestraApp& app, const kestra::StartOptions& options, int& exitCode) {
  QObject::connect(&app.View(), &kestra::CKestraView::Ready, &app.View(), [&app, options, &exitCode] {
    if (options.simulator && !app.Doc().SimulatorOn()) app.Router().Execute(kestra::cmd::kSimulator);
    if (options.page) {
      app.View().Pages().SetPage(*options.page);
      // Auto-view would choose its own page at once; the page asked for stays for 30 s.
      app.View().Pages().SuspendAutoZoom();
    }
    app.Frame().UpdateCommandStates();
    QTimer::singleShot(static_cast<int>(options.afterSeconds * 1000), &app.View(), [&app, options, &exitCode] {
      QPixmap picture = app.Frame().grab();
      if (!picture.save(QString::fromLocal8Bit(options.screenshot.c_str()), "PNG")) {
        std::fprintf(stderr, "kestra: cannot write %s\n", options.screenshot.c_str());
        exitCode = 1;
      }
      QApplication::exit(exitCode);
    });
  });
}

}  // namespace

int main(int argc, char* argv[]) {
  kestra::SettingsStore& settings = kestra::Settings();  // kestra.ini first, before any window
  const bool screenshot = WantsScreenshot(argc, argv);
  {
    // Usage errors are told before a window system is needed. An unknown option may still be
    // one of Qt's own ("-platform ..."), so those wait for the check below.
    kestra::StartOptions early;
    std::string error = kestra::StartOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), early);
    if (!error.empty() && error.rfind("unknown option", 0) != 0) {
      std::fprintf(stderr, "kestra: %s\n%s", error.c_str(), kestra::StartOptions::Usage());
      return 2;
    }
  }
  if (screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");  // a picture needs no screen
  QApplication qtApp(argc, argv);
  qtApp.setApplicationName("Kestra3");
  qtApp.setOrganizationName("Kestra");

  std::vector<std::string> args(argv + 1, argv + argc);
  kestra::StartOptions options;
  if (std::string error = kestra::StartOptions::Parse(args, options); !error.empty()) {
    std::fprintf(stderr, "kestra: %s\n%s", error.c_str(), kestra::StartOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(kestra::StartOptions::Usage(), stdout);
    return 0;
  }

  kestra::ProcessState::Get().SetDataSearchPath(kestra::BuildDataSearchPath());
  kestra::CKestraApp::Options appOptions;
  appOptions.planFile = options.planFile;
  appOptions.answerDisclaimer = screenshot;
  appOptions.acknowledgeReport = screenshot;
  appOptions.quiet = screenshot;
  kestra::CKestraApp app(settings, appOptions);
  if (std::string error = app.InitInstance(); !error.empty()) {
    // A plan that cannot be opened ends the program before any window, with its error.
    std::fprintf(stderr, "kestra: %s: %s\n", options.planFile.c_str(), error.c_str());
    if (!screenshot) QMessageBox::critical(nullptr, "Error", kestra::FromEngine(error));
    return 1;
  }
  if (!options.port.empty()) app.Doc().Supervisor().SetPortSetting(kestra::PortSettingFor(options.port, 4800));
  int exitCode = 0;
  if (screenshot) ScheduleScreenshot(app, options, exitCode);
  int result = qtApp.exec();
  return screenshot ? exitCode : result;
}
