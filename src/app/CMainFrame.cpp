/*
 * Builds the main window from tables of menus, tool bar commands and keys, and hands what the user
 * picks there to the router as command numbers. After a menu item or button has run, and when a
 * menu is about to open, the router is asked how the actions should look. Recent files, dropped
 * plan files and F1 leave as signals instead. The tool bar is built after the menus because it
 * reuses their actions. Its docking side is read from the settings at the start and written back
 * once, at close or in the destructor.
 */
#include "app/CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/MenuTable.h"
#include "app/PlanDrop.h"
#include "app/ToolBarIcons.h"
#include "app/ToolBarStyle.h"
#include "nav/CommandIds.h"

namespace kestra {

namespace {

// Reads the bytes as Latin-1, one character per byte. The length is passed because a string_view
// need not end in a null.
QString FromEngine(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<int>(text.size())); }

Qt::ToolBarArea AreaOf(ToolBarSide side) {
  switch (side) {
    case ToolBarSide::kLeft: return Qt::LeftToolBarArea;
    case ToolBarSide::kTop: return Qt::TopToolBarArea;
    case ToolBarSide::kBottom: return Qt::BottomToolBarArea;
    case ToolBarSide::kRight: break;
  }
  return Qt::RightToolBarArea;
}

ToolBarSide SideOf(Qt::ToolBarArea area) {
  switch (area) {
    case Qt::LeftToolBarArea: return ToolBarSide::kLeft;
    case Qt::TopToolBarArea: return ToolBarSide::kTop;
    case Qt::BottomToolBarArea: return ToolBarSide::kBottom;
    // Right is the fallback here as in AreaOf, so an area that is none of the four also maps to a
    // valid side.
    default: return ToolBarSide::kRight;
  }
}

}  // namespace

CMainFrame::CMainFrame(SettingsStore& settings, CommandRouter& router, RecentFileList& recentFiles,
                       QWidget* parent)
    : QMainWindow(parent), settings_(settings), router_(router), recentFiles_(recentFiles) {
  setObjectName("CMainFrame");
  setWindowTitle(TitleFor({}));
  BuildMenus();
  BuildToolBar();
  BuildExtraKeys();
  statusBar()->setObjectName("statusBar");
  statusBar()->showMessage("Ready");
  BuildLockIndicators();
  // The menu follows the list at once, also when a file is opened from the menu itself.
  recentFiles_.SetOnChange([this] { RebuildRecentFiles(); });

  setAcceptDrops(true);  // a plan file dropped anywhere on the window opens
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &CMainFrame::HelpRequested);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedPlanFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString path = DroppedPlanFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  emit PlanFileDropped(path);
}

CMainFrame::~CMainFrame() {
  // The callback captures this window, and the list is only referenced here, so it must not call
  // back once the window is gone.
  recentFiles_.SetOnChange(nullptr);
  // Does nothing when closeEvent has already stored the style. The tool bar still exists here:
  // child widgets are deleted after this body, by the base classes.
  StoreToolBarStyle();
}

QAction* CMainFrame::MakeAction(int command, const QString& text, const QString& key) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString("cmd%1").arg(command));
  action->setData(command);
  if (!key.isEmpty()) action->setShortcut(QKeySequence(key));
  // A prompt holds the status bar text, then optionally a line break and the tool tip. "Opens a
  // plan\nOpen" gives the status tip "Opens a plan" and the tip "Open"; without a second part the
  // first serves as both.
  QString prompt = FromEngine(CommandPrompt(command));
  if (!prompt.isEmpty()) {
    action->setStatusTip(prompt.section('\n', 0, 0));
    QString tip = prompt.section('\n', 1, 1);
    action->setToolTip(tip.isEmpty() ? prompt.section('\n', 0, 0) : tip);
  }
  connect(action, &QAction::triggered, this, [this, command] {
    router_.Execute(command);
    // The command may have changed what other commands allow, so their actions are refreshed at
    // once, including buttons that stay visible.
    UpdateCommandStates();
  });
  // The map keeps one action per command number; a later insert under the same number replaces the
  // earlier entry.
  actions_.insert(command, action);
  return action;
}

void CMainFrame::BuildMenus() {
  for (const TopMenu& top : MenuBar()) {
    QMenu* menu = menuBar()->addMenu(FromEngine(top.title));
    menu->setObjectName(FromEngine(top.title).remove('&'));
    // Items are added to the open submenu, or to the top menu when there is none. kSubmenuEnd
    // switches back, so submenus are one level deep.
    QMenu* target = menu;
    for (const MenuItem& item : top.items) {
      switch (item.kind) {
        case MenuItem::Kind::kSeparator: target->addSeparator(); break;
        case MenuItem::Kind::kSubmenu:
          target = menu->addMenu(FromEngine(item.text));
          target->setObjectName(FromEngine(item.text));
          break;
        case MenuItem::Kind::kSubmenuEnd: target = menu; break;
        case MenuItem::Kind::kRecentFiles:
          recentMenuAnchor_ = menu;
          // This separator is the fixed point in the menu: each rebuild inserts the file entries
          // before it. It and the anchor must be set before RebuildRecentFiles runs.
          recentSeparator_ = target->addSeparator();
          RebuildRecentFiles();
          break;
        case MenuItem::Kind::kCommand: {
          QString text = FromEngine(item.text);
          // The key text after the tab shows in the menu; Qt draws the shortcut itself.
          QAction* action = MakeAction(item.command, text.section('\t', 0, 0), FromEngine(item.key));
          target->addAction(action);
          break;
        }
      }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateActions(menu->actions()); });
  }
}

void CMainFrame::BuildToolBar() {
  toolBar_ = new QToolBar("Standard", this);
  toolBar_->setObjectName("toolBar");
  toolBar_->setIconSize(QSize(32, 31));
  for (int command : ToolBarCommands()) {
    if (command == 0) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = ActionFor(command);
    // A command without a menu item gets its action here, with the first prompt line as its text
    // and no key. Otherwise menu item and button share one action, and so one enabled and checked
    // state.
    if (!action) action = MakeAction(command, FromEngine(CommandPrompt(command)).section('\n', 0, 0), {});
    action->setIcon(ToolBarIcon(command));
    toolBar_->addAction(action);
  }
  // The whole style value is kept, since StoreToolBarStyle later combines it with the side the bar
  // is on by then.
  toolBarStyle_ = settings_.GetInt("Options", "cbStyles", kDefaultToolBarStyle);
  addToolBar(AreaOf(SideFromStyle(toolBarStyle_)), toolBar_);
}

void CMainFrame::BuildExtraKeys() {
  for (const KeyBinding& binding : ExtraKeys()) {
    auto* shortcut = new QShortcut(QKeySequence(FromEngine(binding.key)), this);
    shortcut->setObjectName(QString("key%1").arg(binding.command));
    // A plain int for the lambda to copy, so that the shortcut does not depend on the table entry.
    int command = binding.command;
    connect(shortcut, &QShortcut::activated, this, [this, command] { router_.Execute(command); });
  }
}

void CMainFrame::RebuildRecentFiles() {
  if (!recentMenuAnchor_) return;
  for (QAction* action : recentActions_) {
    recentMenuAnchor_->removeAction(action);
    action->setObjectName({});  // gone from the menu now, deleted later (it may be the one running)
    action->deleteLater();
  }
  recentActions_.clear();
  int index = 0;
  for (const std::string& file : recentFiles_.Files()) {
    QString path = QString::fromLocal8Bit(file.c_str());
    auto* action = new QAction(QString("&%1 %2").arg(index + 1).arg(QFileInfo(path).fileName()), this);
    // The first file has index 0: it shows as "&1 name" and is named with kRecentFile1 itself. No
    // data is set on these actions, so UpdateActions passes over them.
    action->setObjectName(QString("cmd%1").arg(cmd::kRecentFile1 + index));
    action->setStatusTip(path);
    connect(action, &QAction::triggered, this, [this, path] { emit RecentFileChosen(path); });
    recentMenuAnchor_->insertAction(recentSeparator_, action);
    recentActions_.push_back(action);
    ++index;
  }
  if (recentActions_.isEmpty()) {
    auto* none = new QAction("Recent File", this);
    none->setEnabled(false);
    recentMenuAnchor_->insertAction(recentSeparator_, none);
    recentActions_.push_back(none);
  }
}

void CMainFrame::UpdateActions(const QList<QAction*>& list) {
  for (QAction* action : list) {
    if (action->menu()) {
      UpdateActions(action->menu()->actions());
      continue;
    }
    bool ok = false;
    int command = action->data().toInt(&ok);
    // Separators, recent files and the disabled "Recent File" entry carry no command number and
    // keep their state.
    if (!ok || command == 0) continue;
    CommandUi ui = router_.Update(command);
    action->setEnabled(ui.enabled);
    // Checkable comes first, since an action that is not checkable shows no check mark. Once
    // checkable it stays so. setChecked emits toggled, not triggered, so a refresh runs no
    // command.
    action->setCheckable(ui.checked || action->isCheckable());
    action->setChecked(ui.checked);
    if (!ui.text.empty()) action->setText(QString::fromLatin1(ui.text.c_str()).section('\t', 0, 0));
  }
}

void CMainFrame::UpdateCommandStates() {
  UpdateActions(QList<QAction*>(actions_.begin(), actions_.end()));
  RebuildRecentFiles();
}

void CMainFrame::StoreToolBarStyle() {
  // closeEvent and the destructor both come here; the first call stores and the later one returns.
  if (styleStored_) return;
  styleStored_ = true;
  settings_.SetInt("Options", "cbStyles", StyleWithSide(toolBarStyle_, SideOf(toolBarArea(toolBar_))), true);
}

void CMainFrame::BuildLockIndicators() {
  // Each pane keeps the width of its text and shows the text only while its lock is on.
  for (const char* name : {"CAP", "NUM", "SCRL"}) {
    auto* pane = new QLabel(this);
    pane->setObjectName(QString("indicator") + name);
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(name) + 12);
    statusBar()->addPermanentWidget(pane);
    lockPanes_.push_back(pane);
  }
  // Shown once right away; otherwise the panes would stay empty until the first timer tick, half a
  // second later.
  ShowLockKeys(ReadLockKeys());
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this] { ShowLockKeys(ReadLockKeys()); });
  poll->start(500);
}

void CMainFrame::ShowLockKeys(const LockKeys& keys) {
  // The order must match the names in BuildLockIndicators, as panes are found by index. With only
  // Caps Lock on, the panes read "CAP", "" and "".
  const bool on[] = {keys.caps, keys.num, keys.scroll};
  static const char* const kTexts[] = {"CAP", "NUM", "SCRL"};
  for (int i = 0; i < lockPanes_.size() && i < 3; ++i) lockPanes_[i]->setText(on[i] ? kTexts[i] : "");
}

QString CMainFrame::TitleFor(const QString& documentName) {
  // "trip.fp" gives "trip.fp[*] - Kestra Pro". Qt replaces "[*]" with an asterisk while the window
  // is marked modified and with nothing otherwise.
  return documentName.isEmpty() ? QString("Kestra Pro[*]") : documentName + "[*] - Kestra Pro";
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Without a guard the window just closes. An ignored event keeps it open, and the style is not
  // stored yet.
  if (mayClose_ && !mayClose_()) {
    event->ignore();
    return;
  }
  StoreToolBarStyle();
  QMainWindow::closeEvent(event);
}

}  // namespace kestra
