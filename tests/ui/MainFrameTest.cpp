/*
 * Drives a real main window through its menus, keys, tool bar and status bar, and checks what
 * comes out at the other end. Commands pass from the frame through a router to a recording target,
 * which also decides whether Go To is enabled and what its item is called. Settings and the
 * recent-file list share one profile in a temporary folder, so a second frame or list made in the
 * same test can read what the first one stored.
 */
#include "app/CMainFrame.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>
#include <QToolBar>

#include <set>

#include "app/ToolBarStyle.h"
#include "nav/CommandIds.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// A command target that records what reaches it and decides a few states.
class RecordingTarget : public CommandTarget {
 public:
  bool OnCommand(int command) override {
    // A refused command leaves no trace in `executed`, so that list holds just the commands taken,
    // in order of arrival.
    if (!handled.count(command)) return false;
    executed.push_back(command);
    return true;
  }
  bool UpdateCommand(int command, CommandUi& ui) override {
    // Go To alone gets a state from here. Zoom In also gets false, yet the menu test expects it
    // enabled, so being in `handled` is enough.
    if (command != cmd::kGoTo) return false;
    ui.enabled = goToEnabled;
    ui.text = editMode ? "Find...\tG" : "Goto...\tG";
    return true;
  }
  bool HandlesCommand(int command) const override { return handled.count(command) != 0; }

  std::set<int> handled{cmd::kGoTo, cmd::kZoomIn, cmd::kNextPage, cmd::kTurnLeft, cmd::kVorLayer};
  std::vector<int> executed;
  bool goToEnabled = true;
  bool editMode = false;
};

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.Open("kestra.ini", dir.Path());
    router.Append(&target);
  }
  std::unique_ptr<CMainFrame> MakeFrame() {
    auto frame = std::make_unique<CMainFrame>(settings, router, recent);
    frame->resize(800, 600);
    frame->show();
    // An ASSERT needs a function returning void, so a timeout is only recorded here and the frame
    // is still returned.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    return frame;
  }
  QMenu* Menu(CMainFrame& frame, const char* name) { return frame.menuBar()->findChild<QMenu*>(name); }

  test::TempFolder dir;
  // Declaration order matters: the store takes its path from the folder, and the recent list takes
  // its profile from the store.
  SettingsStore settings{std::make_unique<ProfileStore>(dir.File("profile.ini"))};
  RecentFileList recent{settings.Profile()};
  CommandRouter router;
  RecordingTarget target;
};

TEST_F(MainFrameTest, MenusHoldTheirItemsAndUnhandledCommandsAreDisabled) {
  auto frame = MakeFrame();
  QStringList titles;
  for (QAction* a : frame->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&Flightplan", "&View", "&Map", "&Options", "&Help"}));
  ASSERT_NE(frame->ActionFor(cmd::kTrackEnable), nullptr);
  QMenu* track = Menu(*frame, "Flight Track");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->actions().size(), 6);  // Enable, Clear, Open, Save As, Export, Export a Track File
  frame->UpdateCommandStates();
  EXPECT_TRUE(frame->ActionFor(cmd::kZoomIn)->isEnabled());
  EXPECT_FALSE(frame->ActionFor(cmd::kPreferences)->isEnabled()) << "no target handles it";
  EXPECT_EQ(frame->ActionFor(cmd::kZoomOut)->statusTip(), "Zoom Out");
  EXPECT_EQ(frame->ActionFor(cmd::kVorLayer)->toolTip(), "Toggle VOR display");
}

TEST_F(MainFrameTest, KeysAndButtonsReachTheirCommands) {
  auto frame = MakeFrame();
  frame->UpdateCommandStates();
  QTest::keyClick(frame.get(), Qt::Key_Z);
  QTest::keyClick(frame.get(), Qt::Key_P);
  QTest::keyClick(frame.get(), Qt::Key_Left);
  frame->ActionFor(cmd::kVorLayer)->trigger();
  EXPECT_EQ(target.executed, (std::vector<int>{cmd::kZoomIn, cmd::kNextPage, cmd::kTurnLeft, cmd::kVorLayer}));
  QStringList buttons;
  for (QAction* a : frame->ToolBar()->actions())
    buttons << (a->isSeparator() ? QString("|") : a->objectName());
  EXPECT_EQ(buttons, (QStringList{"cmd32780", "|", "cmd1007", "cmd1009", "cmd1010", "cmd1011", "|",
                                  "cmd32773", "cmd32772"}));
}

TEST_F(MainFrameTest, GoToItemIsRenamedAndGreyedWhenTheOptionsMenuOpens) {
  auto frame = MakeFrame();
  QMenu* options = Menu(*frame, "Options");
  ASSERT_NE(options, nullptr);
  target.goToEnabled = false;
  emit options->aboutToShow();
  EXPECT_EQ(frame->ActionFor(cmd::kGoTo)->text(), "Goto...");
  EXPECT_FALSE(frame->ActionFor(cmd::kGoTo)->isEnabled());
  target.editMode = true;
  target.goToEnabled = true;
  emit options->aboutToShow();
  EXPECT_EQ(frame->ActionFor(cmd::kGoTo)->text(), "Find...");
  EXPECT_TRUE(frame->ActionFor(cmd::kGoTo)->isEnabled());
  // A disabled command does not run even when its key is pressed.
  target.goToEnabled = false;
  // QAction::trigger() does nothing on a disabled action, so the action is forced on to get past
  // Qt's own check. The target still says disabled, and as Go To is in `handled` it would be
  // recorded if it arrived; an empty list shows that the state was asked for again before running.
  frame->ActionFor(cmd::kGoTo)->setEnabled(true);
  frame->ActionFor(cmd::kGoTo)->trigger();
  EXPECT_TRUE(target.executed.empty());
}

TEST_F(MainFrameTest, ToolBarSideIsKeptForTheNextStart) {
  {
    auto frame = MakeFrame();
    EXPECT_EQ(frame->toolBarArea(frame->ToolBar()), Qt::RightToolBarArea) << "the default style";
    frame->addToolBar(Qt::TopToolBarArea, frame->ToolBar());
    // The side must be stored by the time the frame has closed and left this block, because the
    // settings are read next and a second frame is then built from them.
    frame->close();
  }
  EXPECT_EQ(settings.GetInt("Options", "cbStyles", 0), StyleWithSide(kDefaultToolBarStyle, ToolBarSide::kTop));
  EXPECT_EQ(settings.GetInt("Options", "cbStyles", 0), 0x402134);
  auto again = MakeFrame();
  EXPECT_EQ(again->toolBarArea(again->ToolBar()), Qt::TopToolBarArea);
}

TEST_F(MainFrameTest, StatusBarShowsTheLockKeysThatAreOn) {
  auto frame = MakeFrame();
  auto pane = [&](const char* name) { return frame->findChild<QLabel*>(QString("indicator") + name); };
  for (const char* name : {"CAP", "NUM", "SCRL"}) {
    ASSERT_NE(pane(name), nullptr) << name;
    EXPECT_GE(pane(name)->minimumWidth(), pane(name)->fontMetrics().horizontalAdvance(name)) << name;
  }
  frame->ShowLockKeys(LockKeys{true, false, true});
  EXPECT_EQ(pane("CAP")->text(), "CAP");
  EXPECT_EQ(pane("NUM")->text(), "");
  EXPECT_EQ(pane("SCRL")->text(), "SCRL");
}

TEST_F(MainFrameTest, RecentFilesNewestFirstAtMostFour) {
  // After the first five, /a.fp has fallen off and the list is e, d, c, b. Adding /c.fp again
  // moves it to the front instead of duplicating it, giving c, e, d, b.
  for (const char* f : {"/a.fp", "/b.fp", "/c.fp", "/d.fp", "/e.fp", "/c.fp"}) recent.Add(f);
  EXPECT_EQ(recent.Files(), (std::vector<std::string>{"/c.fp", "/e.fp", "/d.fp", "/b.fp"}));
  RecentFileList reread(settings.Profile());
  EXPECT_EQ(reread.Files(), recent.Files());
  auto frame = MakeFrame();
  QAction* first = frame->findChild<QAction*>(QString("cmd%1").arg(cmd::kRecentFile1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), "&1 c.fp");
  QString chosen;
  QObject::connect(frame.get(), &CMainFrame::RecentFileChosen, [&](const QString& p) { chosen = p; });
  first->trigger();
  EXPECT_EQ(chosen, "/c.fp");
  // Opening a file moves it to the top of the menu at once, with no other command between.
  recent.Add("/b.fp");
  // The action is looked up again, so the test does not depend on the menu keeping the same
  // QAction when the list changes.
  first = frame->findChild<QAction*>(QString("cmd%1").arg(cmd::kRecentFile1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), "&1 b.fp");
}

}  // namespace
}  // namespace kestra
