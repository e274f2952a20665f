#include <QApplication>
#include <QLabel>

#include "app/CMainFrame.h"
#include "app/RecentFileList.h"
#include "app/ShellCommands.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"

int main(int argc, char* argv[]) {
  kestra::SettingsStore& settings = kestra::Settings();  // kestra.ini first, before any window
  QApplication app(argc, argv);
  app.setApplicationName("Kestra3");
  kestra::ProcessState::Get().SetDataSearchPath(kestra::BuildDataSearchPath());

  kestra::CommandRouter router;
  kestra::RecentFileList recentFiles(settings.Profile());
  kestra::CMainFrame frame(settings, router, recentFiles);
  kestra::ShellCommands shell(frame);
  router.Append(&shell);

  auto* view = new QLabel;
  view->setAlignment(Qt::AlignCenter);
  view->setStyleSheet("background: black; color: white;");
  frame.setCentralWidget(view);
  frame.resize(1024, 700);
  frame.UpdateCommandStates();
  frame.show();
  int result = app.exec();
  router.Remove(&shell);
  return result;
}
