/*
 * Checks where the main window opens, how its placement survives from one start to the next, and
 * what a few desktop commands show. The WindowPlacementTest cases work on plain rectangles and a
 * profile file without any window; the DesktopTest cases start the whole application on the
 * fixture's settings. A placement is stored before Start, which reads it, and the new one is
 * written when app_ is destroyed, so the tests reset app_ before they load it again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/WindowPlacement.h"
#include "ViewFixture.h"

namespace kestra {
namespace {

TEST(WindowPlacementTest, FirstStartFillsSmallScreensAndCentresOnLargeOnes) {
  WindowPlacement small = WindowPlacement::ForScreen(QRect(0, 0, 1024, 600));
  EXPECT_TRUE(small.maximized);
  EXPECT_FALSE(small.fullScreen);
  EXPECT_EQ(small.normal, QRect(0, 0, 1024, 600));
  EXPECT_TRUE(WindowPlacement::ForScreen(QRect(0, 0, 1280, 800)).maximized);
  EXPECT_TRUE(WindowPlacement::ForScreen(QRect(0, 0, 1920, 1080)).maximized);
  EXPECT_TRUE(WindowPlacement::ForScreen(QRect(0, 0, 1920, 1200)).maximized);

  WindowPlacement desktop = WindowPlacement::ForScreen(QRect(0, 0, 2560, 1440));
  EXPECT_FALSE(desktop.maximized);
  // 4/5 of 1440 would be 1152, less than the 1200 that the height is given.
  EXPECT_EQ(desktop.normal.size(), QSize(2048, 1200));  // 4/5 of 2560, and the height of a small screen
  // The window then stands at 256, 120, and both centres come to 1279, 719.
  EXPECT_EQ(desktop.normal.center(), QRect(0, 0, 2560, 1440).center());

  // A tablet: the whole panel, whatever its size; leaving full screen returns to maximized.
  for (QRect screen : {QRect(0, 0, 1024, 600), QRect(0, 0, 2560, 1600)}) {
    WindowPlacement tablet = WindowPlacement::ForScreen(screen, true);
    EXPECT_TRUE(tablet.fullScreen);
    EXPECT_TRUE(tablet.maximized);
  }
}

TEST(WindowPlacementTest, StoredPlacementIsKeptOnTheScreen) {
  const QRect screen(0, 0, 1024, 600);
  // In the second case the left edge can be at most 1024 - 800 = 224 and the top 600 - 500 = 100.
  // In the third the window takes the size of the screen, which leaves 0, 0 as its place.
  struct Case {
    QRect stored;
    QRect expected;
  } cases[] = {
      {{100, 50, 640, 480}, {100, 50, 640, 480}},    // fits: as it was
      {{1800, 900, 800, 500}, {224, 100, 800, 500}},  // left on a larger screen: moved onto this one
      {{-300, -40, 1920, 1080}, {0, 0, 1024, 600}},    // larger than the screen: shrunk
  };
  for (const Case& c : cases) {
    WindowPlacement stored{c.stored, false};
    EXPECT_EQ(stored.FittedTo(screen).normal, c.expected) << c.stored.x() << "," << c.stored.y();
  }
}

TEST(WindowPlacementTest, ProfileRoundTripAndIncompleteEntries) {
  test::TempFolder dir;
  ProfileStore profile(dir.File("profile.ini"));
  EXPECT_FALSE(WindowPlacement::Load(profile)) << "nothing stored yet";
  // The two flags are maximized and fullScreen, in this order. The second Store below has to
  // overwrite the true values, not just leave them out.
  WindowPlacement{QRect(12, 34, 900, 500), true, true}.Store(profile);
  std::optional<WindowPlacement> back = WindowPlacement::Load(profile);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->normal, QRect(12, 34, 900, 500));
  EXPECT_TRUE(back->maximized);
  EXPECT_TRUE(back->fullScreen);
  WindowPlacement{QRect(12, 34, 900, 500), false, false}.Store(profile);
  EXPECT_FALSE(WindowPlacement::Load(profile)->fullScreen);
  // One entry without a usable value is enough to drop the whole placement, though the others are
  // still in the profile.
  profile.WriteInt("Window", "Width", 0);
  EXPECT_FALSE(WindowPlacement::Load(profile)) << "a window without a size is not restored";
}

using DesktopTest = ViewTest;

TEST_F(DesktopTest, WindowOpensWhereItWasLeftAndIsRememberedOnExit) {
  // The offsets start from the corner of the available area, which need not be 0, 0 where a panel
  // takes part of the screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect stored(screen.x() + 20, screen.y() + 30, screen.width() / 2, screen.height() / 2);
  WindowPlacement{stored, false}.Store(settings_->Profile());
  ASSERT_EQ(Start(), "");
  EXPECT_EQ(app_->Frame().geometry(), stored);
  EXPECT_FALSE(app_->Frame().isMaximized());

  // Both the place and the size change, so that either one missing at exit shows: 400x300 at 20,
  // 30 becomes 360x280 at 30, 35.
  const QRect moved(stored.translated(10, 5).adjusted(0, 0, -40, -20));
  app_->Frame().setGeometry(moved);
  app_.reset();
  std::optional<WindowPlacement> kept = WindowPlacement::Load(settings_->Profile());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->normal, moved);
  // A second store reads the file itself; the values held by settings_ would not prove that
  // anything was written.
  ProfileStore reread(folder_.File("profile.ini"));
  EXPECT_EQ(reread.GetInt("Window", "Width", 0), moved.width()) << "written to the file at exit";
}

TEST_F(DesktopTest, F11TogglesFullScreenAndTheChoiceIsRemembered) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The 640x400 lies under the maximized window and has to come through two starts and both full
  // screen switches; the end of the test looks for it.
  WindowPlacement{QRect(screen.x() + 20, screen.y() + 30, 640, 400), true}.Store(settings_->Profile());
  ASSERT_EQ(Start(), "");
  ASSERT_TRUE(app_->Frame().isMaximized());
  EXPECT_FALSE(ShownAction(cmd::kFullScreen)->isChecked());
  EXPECT_EQ(Action(cmd::kFullScreen)->shortcut(), QKeySequence(Qt::Key_F11));
  Action(cmd::kFullScreen)->trigger();
  EXPECT_TRUE(app_->Frame().isFullScreen());
  EXPECT_TRUE(ShownAction(cmd::kFullScreen)->isChecked());
  app_.reset();
  ASSERT_EQ(Start(), "");
  EXPECT_TRUE(app_->Frame().isFullScreen()) << "the next start is full screen again";
  Action(cmd::kFullScreen)->trigger();
  EXPECT_FALSE(app_->Frame().isFullScreen());
  EXPECT_TRUE(app_->Frame().isMaximized()) << "back to the maximized window it was";
  app_.reset();
  std::optional<WindowPlacement> kept = WindowPlacement::Load(settings_->Profile());
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->fullScreen);
  EXPECT_TRUE(kept->maximized);
  EXPECT_EQ(kept->normal.size(), QSize(640, 400));
}

TEST_F(DesktopTest, ReturnAnswersTheLoadReport) {
  ASSERT_EQ(Start(false), "");
  ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ShowingReport(); }, 20000));
  // The key goes to the widget with the focus, or to the view if none has it. keyClick delivers it
  // directly, so the result can be checked without waiting.
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : static_cast<QWidget*>(&View()), Qt::Key_Return);
  EXPECT_TRUE(View().Loading().ViewReady());
  EXPECT_FALSE(View().Startup().OkButton()->isVisible());
}

TEST_F(DesktopTest, SaveAsAndOpenStartInTheDocumentsFolder) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  // A typed plan that was never saved, so Save As has no file to start from.
  ASSERT_EQ(Doc().SetUserFix({}, std::string_view("HOME"), GeoPoint{0.7, -1.3}, false), "");
  const std::string home = Doc().UserFixList().All().begin()->second->GetKey(true);
  ASSERT_EQ(Doc().SetRouteText(home, true, true), "");
  for (int command : {cmd::kPlanSaveAs, cmd::kPlanOpen, cmd::kTrackOpen}) {
    std::string shown;
    // Execute returns only when the dialog has closed, so a timer running in the dialog's own
    // event loop reads the folder and rejects it. `shown` is new for each command: one that opens
    // no dialog leaves it empty and fails.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
          shown = dialog->directory().absolutePath().toStdString() + "/";
          dialog->reject();
        }
      }
    });
    poll.start(10);
    app_->Router().Execute(command);
    EXPECT_EQ(shown, folder_.Path() + "documents/") << command;
  }
}

TEST_F(DesktopTest, HelpWithoutABrowserSaysWhereThePageIs) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  // The offscreen platform has no way to open a page, as a machine without a browser.
  auto shownText = [this] {
    std::string text;
    QTimer answer;
    // As with the file dialogs, the box blocks Execute; the timer takes its text and accepts it so
    // that the call can return.
    QObject::connect(&answer, &QTimer::timeout, [&text] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text().toStdString();
        box->accept();
      }
    });
    answer.start(5);
    app_->Router().Execute(cmd::kHelp);
    return text;
  };
  // The first call needs the program folder without the page. Only then is the file written, and
  // the second message must give its full path.
  EXPECT_NE(shownText().find("kestra.htm was not found"), std::string::npos);
  const std::string page = folder_.Write("program/kestra.htm", "<html></html>");
  EXPECT_NE(shownText().find("The help page is " + page), std::string::npos);
}

}  // namespace
}  // namespace kestra
