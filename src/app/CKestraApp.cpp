#include "app/CKestraApp.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <filesystem>

#include "app/CMainFrame.h"
#include "app/DocumentFileCommands.h"
#include "app/dialogs/DialogCommands.h"
#include "app/dialogs/FindByNameDialog.h"
#include "app/ShellCommands.h"
#include "app/WindowPlacement.h"
#include "core/DataFolders.h"
#include "core/StringTable.h"
#include "display/common/qt/ScreenMetrics.h"
#include "display/shell/qt/CKestraView.h"
#include "display/shell/qt/LoadingBridge.h"
#include "nav/CKestraDoc.h"
#include "navdb/NavDatabase.h"
#include "navdb/loading/IcaoLetter.h"
#include "navdb/loading/LoadingThread.h"
#include "navdb/loading/MapFileLoader.h"
#include "navdb/loading/UserFixList.h"
#include "navdb/FixRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "plugins/VantaModule.h"

namespace kestra {

CKestraApp::CKestraApp(SettingsStore& settings, Options options)
    : settings_(settings), options_(std::move(options)), recentFiles_(settings.Profile()) {
  // The desktop finds the entry (and its icon) by this name; windows and dialogs show the icon.
  QGuiApplication::setDesktopFileName("kestra");
  QIcon icon = QIcon::fromTheme("kestra");
  if (icon.isNull())
    for (int size : {32, 64, 256}) icon.addFile(QString(":/icons/kestra-%1.png").arg(size));
  QApplication::setWindowIcon(icon);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    dotsPerInch_ = std::max(1, static_cast<int>(screen->logicalDotsPerInchY() + 0.5));
  colors_.LoadColorScheme(settings_);
  host_.SetQuiet(options_.quiet);
  // Said after the call that failed has returned: a save may happen inside a tick or a dialog.
  settings_.SetSaveFailureHandler([this](const std::string& text) {
    if (!view_) return host_.MessageBox(text, LoadString(strings::kError), DocumentHost::Icon::kWarning);
    QMetaObject::invokeMethod(
        view_, [this, text] { host_.MessageBox(text, LoadString(strings::kError), DocumentHost::Icon::kWarning); },
        Qt::QueuedConnection);
  });
  const TickClock& clock = options_.clock ? *options_.clock : ProcessClock();
  database_ = std::make_unique<NavDatabase>();
  loadedFixes_ = std::make_unique<UserFixList>();
  // A "kestra.txt" in the first data folder switches the receiver trace on (written there).
  const std::string firstFolder = DataFolder(true);
  // Saves that a kill interrupted leave temporaries in the folders Kestra writes to.
  for (const std::string& file : {settings_.Path(), settings_.Profile().Path()})
    if (!file.empty()) RemoveStaleTemporaries(std::filesystem::path(file).parent_path().string());
  if (!firstFolder.empty()) RemoveStaleTemporaries(firstFolder);
  doc_ = std::make_unique<CKestraDoc>(host_, settings_, clock,
                                      firstFolder.empty() ? std::string() : WithTrailingSlash(firstFolder));
  vanta_ = std::make_unique<VantaModule>();
  doc_->SetAttitudeModule(vanta_.get());
}

CKestraApp::~CKestraApp() {
  settings_.SetSaveFailureHandler({});
  if (bridge_) bridge_->Stop();
  loading_.reset();  // waits for the loading thread
  if (shell_) router_.Remove(shell_.get());
  if (files_) router_.Remove(files_.get());
  if (dialogs_) router_.Remove(dialogs_.get());
  if (view_) router_.Remove(view_);
  router_.Remove(doc_.get());
  // A start that ended before the window showed (a plan that cannot be opened) keeps the
  // placement of the last real run.
  if (frame_ && frameShown_) {
    WindowPlacement::Of(*frame_).Store(settings_.Profile());
    settings_.Profile().Flush();
  }
  files_.reset();
  dialogs_.reset();
  frame_.reset();  // the view goes with it and writes its settings
  doc_.reset();
  NavDatabase::Publish(nullptr);
}

std::string CKestraApp::InitInstance() {
  frame_ = std::make_unique<CMainFrame>(settings_, router_, recentFiles_);
  view_ = new CKestraView(*doc_, settings_, colors_, options_.clock ? *options_.clock : ProcessClock(), dotsPerInch_,
                          frame_.get());
  view_->SetAnswerDialogsItself(options_.answerDisclaimer);
  view_->SetPortScanning(options_.portScanning);
  view_->SetQuiet(options_.errorsToErrorOutput);
  frame_->setCentralWidget(view_);
  host_.Attach(frame_.get(), view_);
  shell_ = std::make_unique<ShellCommands>(*frame_);
  files_ = std::make_unique<DocumentFileCommands>(*doc_, *view_, *frame_, recentFiles_);
  files_->SetAskToSave(!options_.quiet);
  dialogs_ = std::make_unique<DialogCommands>(*doc_, *view_, settings_, colors_);
  view_->SetDialogHooks({[this] { return FindByName(*doc_, view_); },
                         [this](const std::string& key) { return dialogs_->ShowAirportInfo(key); }});
  dialogs_->SetGoToWithCourse([this](const std::string& key, int obsCourse) {
    view_->ShowGotoDialog(key, obsCourse >= 0 ? obsCourse : kNoAngle);
  });
  // View, then document, then frame and application.
  router_.Append(view_);
  router_.Append(doc_.get());
  router_.Append(files_.get());
  router_.Append(dialogs_.get());
  router_.Append(shell_.get());

  if (!options_.planFile.empty()) {
    if (std::string error = files_->OpenPlanFile(options_.planFile); !error.empty()) return error;
  }
  QObject::connect(view_, &CKestraView::CloseRequested, frame_.get(), &QWidget::close);
  QObject::connect(view_, &CKestraView::CommandStatesChanged, frame_.get(), &CMainFrame::UpdateCommandStates);
  QObject::connect(frame_.get(), &CMainFrame::HelpRequested, view_, &CKestraView::OpenHelp);
  QObject::connect(frame_.get(), &CMainFrame::RecentFileChosen, view_, [this](const QString& path) {
    files_->OpenRecentFile(path.toLocal8Bit().toStdString());
  });
  QObject::connect(frame_.get(), &CMainFrame::PlanFileDropped, view_, [this](const QString& path) {
    files_->OpenRecentFile(path.toLocal8Bit().toStdString());
  });
  // Clear, Open, a recent file and leaving the program first offer a modified plan for saving.
  host_.SetSaveModified([this] { return files_->SaveModified(); });
  frame_->SetCloseGuard([this] { return files_->SaveModified(); });
  QRect available(0, 0, 1024, 700);
  if (QScreen* screen = QGuiApplication::primaryScreen()) available = screen->availableGeometry();
  StartPlacement(settings_.Profile(), available, HasTouchScreen()).ApplyTo(*frame_);
  frame_->UpdateCommandStates();
  frame_->show();
  frameShown_ = true;
  view_->StartUp();
  StartLoading();
  return {};
}

void CKestraApp::StartLoading() {
  NavDatabase::Publish(database_.get());
  CKestraView* view = view_;
  bridge_ = std::make_unique<LoadingBridge>(
      view, [view](int total, int done, const std::string& text) { view->OnLoadProgress(total, done, text); },
      [this](const std::string& report) { LoadingFinished(report); });
  // The base-map files load with the databases, into the database's base-map set.
  maps_ = std::make_unique<MapFileLoader>(database_->BaseMap());
  DatabaseLoader::Options loadOptions;
  loadOptions.baseMap = maps_.get();
  // A plug-in refused at start-up is told with the data: the page it draws is missing.
  loadOptions.programReport = vanta_->ReportLine();
  loading_ = std::make_unique<LoadingThread>(*database_, *loadedFixes_, *bridge_, loadOptions);
  loading_->Start(IcaoLetterFromSettings(settings_));
}

void CKestraApp::LoadingFinished(const std::string& report) {
  // The report comes as the load's last step; the user fixes follow it on the same thread.
  loading_->Wait();
  doc_->SetDatabase(database_.get());
  FillIcaoPrefixSetting(settings_, loading_->DatabaseLetter());
  for (size_t i = 0; i < loadedFixes_->Count(); ++i) {
    std::unique_ptr<NavRecord> record = loadedFixes_->CloneAt(i);
    if (record && record->GetType() == kTypeFix)
      doc_->AddLoadedUserFix(std::unique_ptr<FixRecord>(static_cast<FixRecord*>(record.release())));
  }
  view_->OnLoadFinished(report);
  if (options_.acknowledgeReport) view_->AcknowledgeLoad();
}

}  // namespace kestra
