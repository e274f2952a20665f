#pragma once
#include <QMainWindow>
#include <QMap>
#include <functional>

#include "app/RecentFileList.h"
#include "core/SettingsStore.h"
#include "nav/CommandRouter.h"
#include "platform/LockKeys.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace kestra {

// The main window: menu bar, tool bar and status bar. Every menu item, button and key is a
// command number handed to the command router; the window itself decides nothing about them.
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(SettingsStore& settings, CommandRouter& router, RecentFileList& recentFiles,
             QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The action of a command's menu item, button or key (object name "cmd<number>").
  QAction* ActionFor(int command) const { return actions_.value(command); }
  QToolBar* ToolBar() const { return toolBar_; }
  // Refreshes enabled, checked and text of every action from the router.
  void UpdateCommandStates();
  // Asked before the window closes (close button, Exit); false keeps it open.
  void SetCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }
  // The window title for a document name; its "[*]" shows whether the plan is modified.
  static QString TitleFor(const QString& documentName);
  // The status bar's lock panes: "CAP", "NUM", "SCRL" while that lock is on, else empty.
  void ShowLockKeys(const LockKeys& keys);

 signals:
  // A file of the recent-file list was chosen.
  void RecentFileChosen(const QString& path);
  // F1: the view opens the help page.
  void HelpRequested();
  // A flight-plan file was dropped onto the window.
  void PlanFileDropped(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* MakeAction(int command, const QString& text, const QString& key);
  void BuildMenus();
  void BuildToolBar();
  void BuildExtraKeys();
  void RebuildRecentFiles();
  void StoreToolBarStyle();
  void BuildLockIndicators();
  void UpdateActions(const QList<QAction*>& actions);

  SettingsStore& settings_;
  CommandRouter& router_;
  RecentFileList& recentFiles_;
  QMap<int, QAction*> actions_;
  QToolBar* toolBar_ = nullptr;
  QMenu* recentMenuAnchor_ = nullptr;
  QAction* recentSeparator_ = nullptr;
  QList<QAction*> recentActions_;
  QList<QLabel*> lockPanes_;
  int toolBarStyle_ = 0;
  bool styleStored_ = false;
  std::function<bool()> mayClose_;
};

}  // namespace kestra
