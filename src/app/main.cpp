#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CKestraApp.h"
#include "app/ScreenshotRun.h"
#include "app/StartOptions.h"
#include "gps/PortName.h"
#include "nav/CKestraDoc.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "display/common/qt/QtDisplay.h"

namespace {

bool WantsScreenshot(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) return true;
  return false;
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
  appOptions.errorsToErrorOutput = screenshot;
  kestra::CKestraApp app(settings, appOptions);
  if (std::string error = app.InitInstance(); !error.empty()) {
    // A plan that cannot be opened ends the program before any window, with its error.
    std::fprintf(stderr, "kestra: %s: %s\n", options.planFile.c_str(), error.c_str());
    if (!screenshot) QMessageBox::critical(nullptr, "Error", kestra::FromEngine(error));
    return 1;
  }
  if (!options.port.empty()) app.Doc().Supervisor().SetPortSetting(kestra::PortSettingFor(options.port, 4800));
  if (screenshot) {
    if (std::string error = kestra::CheckScript(options.steps, app.Router()); !error.empty()) {
      std::fprintf(stderr, "kestra: %s\n%s", error.c_str(), kestra::StartOptions::Usage());
      return 2;
    }
    new kestra::ScreenshotRun(app, options, [](int exitCode) { QApplication::exit(exitCode); });  // owned by the view
  }
  return qtApp.exec();
}
