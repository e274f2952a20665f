#pragma once
#include <memory>
#include <string>

#include "app/AppDocumentHost.h"
#include "app/RecentFileList.h"
#include "core/SettingsStore.h"
#include "display/common/ColorTable.h"
#include "nav/CommandRouter.h"
#include "platform/Clock.h"

namespace kestra {

class CKestraDoc;
class CKestraView;
class CMainFrame;
class DialogCommands;
class DocumentFileCommands;
class LoadingBridge;
class LoadingThread;
class MapFileLoader;
class NavDatabase;
class ShellCommands;
class UserFixList;
class VantaModule;

// The application object: it sets up the shared resources in their order (screen
// resolution, fonts, colour schemes), creates the document, the main frame and the view,
// routes commands view -> document -> frame -> application, and runs the database load.
class CKestraApp {
 public:
  struct Options {
    std::string planFile;        // a flight plan to open at start
    bool answerDisclaimer = false;   // accept the disclaimer without asking (automation)
    bool acknowledgeReport = false;  // "OK" on the load report without waiting (automation)
    bool quiet = false;              // the document's message boxes go to the error output and
                                     // nothing is asked (a modified plan is not offered for saving)
    bool errorsToErrorOutput = false;  // the view's error boxes too (screenshots: nobody clicks)
    bool portScanning = true;        // let the view open and scan serial ports
    const TickClock* clock = nullptr;  // null: the process clock
  };

  CKestraApp(SettingsStore& settings, Options options);
  // Stops the loading first, then the window, then the document.
  ~CKestraApp();
  CKestraApp(const CKestraApp&) = delete;
  CKestraApp& operator=(const CKestraApp&) = delete;

  // Builds and shows the main window and starts the view; the plan file's error text when
  // that file cannot be opened (the program then ends without a window).
  std::string InitInstance();

  CMainFrame& Frame() { return *frame_; }
  CKestraView& View() { return *view_; }
  CKestraDoc& Doc() { return *doc_; }
  CommandRouter& Router() { return router_; }
  ColorTable& Colors() { return colors_; }
  DocumentFileCommands& Files() { return *files_; }
  DialogCommands& Dialogs() { return *dialogs_; }
  // Screen resolution read once at start-up.
  int DotsPerInch() const { return dotsPerInch_; }

 private:
  void StartLoading();
  void LoadingFinished(const std::string& report);

  SettingsStore& settings_;
  Options options_;
  int dotsPerInch_ = 96;
  ColorTable colors_;
  CommandRouter router_;
  RecentFileList recentFiles_;
  AppDocumentHost host_;
  // The attitude module, loaded at start-up from the program's folder; outlives the document.
  std::unique_ptr<VantaModule> vanta_;
  std::unique_ptr<NavDatabase> database_;
  std::unique_ptr<UserFixList> loadedFixes_;
  std::unique_ptr<CKestraDoc> doc_;
  std::unique_ptr<CMainFrame> frame_;
  bool frameShown_ = false;
  CKestraView* view_ = nullptr;  // owned by the frame
  std::unique_ptr<ShellCommands> shell_;
  std::unique_ptr<DocumentFileCommands> files_;
  std::unique_ptr<DialogCommands> dialogs_;
  std::unique_ptr<MapFileLoader> maps_;
  std::unique_ptr<LoadingBridge> bridge_;
  std::unique_ptr<LoadingThread> loading_;
};

}  // namespace kestra
