/*
 * Drives the whole application from outside: a typical test calls Start, waits for the load to
 * end, switches the simulator on to get a position, then triggers menu items, keys, clicks or
 * ticks and reads the state of the view and the document. Settings that must be in force from the
 * beginning are written before Start, and time passes through OnTick and the fixture's clock. A
 * modal dialog blocks the call that opens it, so a timer prepared beforehand answers it from
 * inside the dialog's own event loop. Plain tests for fonts, start options and key names need no
 * running application.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/CKestraApp.h"
#include "app/CMainFrame.h"
#include "app/DocumentFileCommands.h"
#include "app/RecentFileList.h"
#include "app/ScreenshotRun.h"
#include "app/StartOptions.h"
#include "core/DataFolders.h"
#include "core/Geodesy.h"
#include "core/StringTable.h"
#include "core/ProcessState.h"
#include "display/common/DisplayPage.h"
#include "display/alarms/qt/AlarmDialog.h"
#include "display/shell/qt/CKestraView.h"
#include "display/shell/qt/LoadReportPane.h"
#include "display/common/qt/QtDisplay.h"
#include "display/shell/qt/SplashImage.h"
#include <QScrollBar>
#include "app/EnterPlanDialog.h"
#include <QPlainTextEdit>
#include <QMessageBox>
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"
#include "platform/Folders.h"
#include "platform/ProfileStore.h"
#include "support/TempFolder.h"
#include "ViewFixture.h"

namespace kestra {
namespace {

TEST_F(ViewTest, LoadReportWaitsForOkBeforeTheTickRuns) {
  // Start returns an error text, empty on success. With false the report is not acknowledged
  // automatically, so loading stops there until OK is clicked.
  ASSERT_EQ(Start(false), "");
  ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ShowingReport(); }, 20000));
  EXPECT_TRUE(View().Startup().OkButton()->isVisible());
  EXPECT_FALSE(View().TickScheduled());
  EXPECT_FALSE(ShownAction(cmd::kSimulator)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kEditMode)->isEnabled());

  // The click completes the change to the ready state before it returns, so the checks below need
  // no waiting.
  QTest::mouseClick(View().Startup().OkButton(), Qt::LeftButton);
  EXPECT_TRUE(View().Loading().ViewReady());
  EXPECT_TRUE(View().TickScheduled());
  EXPECT_FALSE(View().Startup().OkButton()->isVisible());
  EXPECT_TRUE(ShownAction(cmd::kSimulator)->isEnabled());
}

TEST_F(ViewTest, ALongLoadReportScrollsBetweenItsHeadingAndTheButtons) {
  ASSERT_EQ(Start(false), "");
  ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ShowingReport(); }, 20000));
  std::string report;
  for (int i = 1; i <= 120; ++i) report += "WARNING: file" + std::to_string(i) + ".ng2 has expired.\r\n";
  // The view is handed a made-up report of 120 lines directly, in place of the short one from the
  // real load, so that the text is sure to outgrow its pane.
  View().OnLoadFinished(report);
  const QRect text = View().Startup().ReportPane()->geometry();
  ASSERT_TRUE(View().Startup().ReportPane()->isVisible());
  EXPECT_TRUE(View().Startup().ReportPane()->toPlainText().contains("file120.ng2"));
  EXPECT_GT(View().Startup().ReportPane()->verticalScrollBar()->maximum(), 0) << "the rest is reached by scrolling";
  EXPECT_FALSE(text.intersects(View().Startup().OkButton()->geometry()));
  EXPECT_FALSE(text.intersects(View().Startup().StatusButton()->geometry()));
  EXPECT_FALSE(text.intersects(SplashTitleRect(View().size()))) << "the splash picture's title";
  EXPECT_GT(text.top(), 50) << "below the heading";
  QTest::mouseClick(View().Startup().OkButton(), Qt::LeftButton);
  EXPECT_FALSE(View().Startup().ReportPane()->isVisible());
}

TEST_F(ViewTest, MenuCommandsFollowFixAndSimulator) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  // Without a fix the zoom and the alarms wait; the later features stay off.
  EXPECT_FALSE(ShownAction(cmd::kZoomIn)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kSetAlarm)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kSimulator)->isChecked());
  for (int later : {cmd::kNearestPage, cmd::kFlightPlanPage, cmd::kGoTo})
    EXPECT_FALSE(ShownAction(later)->isEnabled()) << later;
  EXPECT_TRUE(ShownAction(cmd::kPreferences)->isEnabled());
  EXPECT_TRUE(ShownAction(cmd::kEditUserFixes)->isEnabled());

  SimulatorOn();
  EXPECT_TRUE(ShownAction(cmd::kSimulator)->isChecked());
  EXPECT_TRUE(ShownAction(cmd::kZoomIn)->isEnabled());
  EXPECT_TRUE(ShownAction(cmd::kSetAlarm)->isEnabled());
  EXPECT_TRUE(ShownAction(cmd::kEnterRoute)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kPlanSave)->isEnabled());  // no plan yet
  EXPECT_FALSE(ShownAction(cmd::kTrackSaveAs)->isEnabled());  // no track yet
  // The option is read first and the item compared with its opposite, so the test does not depend
  // on the default.
  bool tracking = Doc().Options().tracking;
  ShownAction(cmd::kTrackEnable)->trigger();
  EXPECT_EQ(ShownAction(cmd::kTrackEnable)->isChecked(), !tracking);
}

TEST_F(ViewTest, ZoomStopsAtTheRangeLimitsWithoutSuspendingAutoZoom) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  PageController& pages = View().Pages();
  EXPECT_EQ(pages.CurrentRange(), 65);
  ShownAction(cmd::kZoomIn)->trigger();
  EXPECT_EQ(pages.CurrentRange(), 40);
  // A zoom by hand also starts the hold of auto-zoom at its full length.
  EXPECT_EQ(pages.AutoZoomHold(), PageController::kHoldTicks);
  // Twelve triggers from 40 have to end at 1, and twelve more the other way at 1000, the two ends
  // of the range.
  for (int i = 0; i < 12; ++i) ShownAction(cmd::kZoomIn)->trigger();
  EXPECT_EQ(pages.CurrentRange(), 1);
  for (int i = 0; i < 12; ++i) ShownAction(cmd::kZoomOut)->trigger();
  EXPECT_EQ(pages.CurrentRange(), 1000);

  // At the limit nothing happens, not even the hold of auto-zoom.
  for (int i = 0; i < 3; ++i) View().OnTick();
  // The hold is recorded after three ticks, so a hold started afresh by the next zoom would show
  // up as a different count.
  int hold = pages.AutoZoomHold();
  ShownAction(cmd::kZoomOut)->trigger();
  EXPECT_EQ(pages.CurrentRange(), 1000);
  EXPECT_EQ(pages.AutoZoomHold(), hold);
}

TEST_F(ViewTest, KeysReachTheirCommands) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  CMainFrame& frame = app_->Frame();
  frame.activateWindow();
  // Qt delivers window shortcuts to the active window, so keys sent before the activation has
  // taken effect could be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  int range = View().Pages().CurrentRange();
  QTest::keyClick(&frame, Qt::Key_Z);
  // The first step is compared relatively, but Shift+Z must undo it exactly and return to the
  // starting range.
  EXPECT_LT(View().Pages().CurrentRange(), range);
  QTest::keyClick(&frame, Qt::Key_Z, Qt::ShiftModifier);
  EXPECT_EQ(View().Pages().CurrentRange(), range);
  int page = View().Pages().CurrentPage();
  QTest::keyClick(&frame, Qt::Key_P);
  EXPECT_NE(View().Pages().CurrentPage(), page);
}

TEST_F(ViewTest, NextPageAnnouncesThePage) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  // The start page is asserted because the page expected next, and its announced name, depend on
  // it.
  ASSERT_EQ(View().Pages().CurrentPage(), kPageEfis);
  ShownAction(cmd::kNextPage)->trigger();
  EXPECT_EQ(View().Pages().CurrentPage(), kPageSatellite);
  EXPECT_TRUE(View().Labels().MessageLine()->isVisible());
  // The hold of auto-zoom is announced first, the page on a line of its own.
  EXPECT_EQ(View().Labels().MessageLine()->text().toStdString(), "Auto-zoom/view disabled for 30 secs.\nSatellite Page");
  // The label goes three seconds (six ticks) after the message.
  for (int i = 0; i < 6; ++i) View().OnTick();
  EXPECT_FALSE(View().Labels().MessageLine()->isVisible());
}

TEST_F(ViewTest, EditModeShowsNorthUpAndRenamesGoTo) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  // The item's text changes with the state refresh, so it is read through ShownAction, which
  // refreshes first.
  EXPECT_EQ(ShownAction(cmd::kGoTo)->text(), "Goto...");
  ShownAction(cmd::kEditMode)->trigger();
  EXPECT_TRUE(ShownAction(cmd::kEditMode)->isChecked());
  EXPECT_EQ(View().Pages().CurrentPage(), kPageNorthUp);
  EXPECT_EQ(ShownAction(cmd::kGoTo)->text(), "Find...");
  EXPECT_FALSE(ShownAction(cmd::kSimulator)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kNextPage)->isEnabled());
  // The same command switches the mode off again, and the page returns to EFIS, which the same
  // start shows in NextPageAnnouncesThePage.
  ShownAction(cmd::kEditMode)->trigger();
  EXPECT_EQ(View().Pages().CurrentPage(), kPageEfis);
}

TEST_F(ViewTest, EditModeDragPansByTheWholeOffsetFromTheDragStart) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  ShownAction(cmd::kEditMode)->trigger();
  ASSERT_TRUE(Doc().MapEditOn());
  // The held buttons include the left one for press and move and are empty for the release, when
  // nothing is pressed any more. sendEvent delivers at once, so the new position can be read right
  // after the drag.
  auto send = [this](QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, View().mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &event);
  };
  // The same 250 px drag, once in ten moves and once in one, moves the map as far.
  auto drag = [&](int steps) {
    const GeoPoint before = Doc().CurrentPosition();
    send(QEvent::MouseButtonPress, QPoint(10, 300));
    // With ten steps x runs 35, 60, 85 and so on to 260; with one step it goes straight to 260.
    // Were each move's whole offset added to a map already shifted, ten steps would pan 25 + 50 +
    // ... + 250 = 1375 px instead of 250.
    for (int i = 1; i <= steps; ++i) send(QEvent::MouseMove, QPoint(10 + 250 * i / steps, 300));
    send(QEvent::MouseButtonRelease, QPoint(260, 300));
    return DistanceNm(before, Doc().CurrentPosition());
  };
  const double inTenMoves = drag(10);
  const double inOneMove = drag(1);
  // Checked before the comparison, because two drags that moved nothing would agree as well.
  EXPECT_GT(inOneMove, 0.0);
  // The second drag starts from the position the first one reached, so the distances are compared
  // within one percent and not for equality.
  EXPECT_NEAR(inTenMoves, inOneMove, inOneMove * 0.01);
}

TEST_F(ViewTest, AlarmDialogPausesTheTickAndStoresTheAlarm) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  bool pausedWhileOpen = false;
  bool dialogSeen = false;
  // Set up before the command is triggered: the trigger below returns when the dialog is closed,
  // and this timer fires inside the dialog's event loop. If no dialog is up, dialogSeen stays
  // false and the test reports it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<AlarmDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialogSeen = true;
    pausedWhileOpen = View().TickLogic().Paused();
    dialog->findChild<QCheckBox*>("c1037")->setChecked(true);
    dialog->findChild<QLineEdit*>("c1031")->setText("Fuel");
    dialog->findChild<QLineEdit*>("c1032")->setText("5:30");
    dialog->accept();
  });
  ShownAction(cmd::kSetAlarm)->trigger();
  EXPECT_TRUE(dialogSeen);
  EXPECT_TRUE(pausedWhileOpen);
  EXPECT_FALSE(View().TickLogic().Paused());
  ASSERT_TRUE(View().Alarms().Slot(0).has_value());
  // The text 5:30 is read as minutes and seconds: 5 * 60 + 30 = 330.
  EXPECT_EQ(View().Alarms().Slot(0)->duration, 330);
  EXPECT_EQ(View().Alarms().Slot(0)->message, "Fuel");
  EXPECT_FALSE(View().Alarms().Slot(0)->Running());  // alarm 0 starts by a click on its box

  // Its box is drawn; a click starts the countdown.
  View().RenderSurface();
  // The box's rectangle is taken from the screen after a paint, so the page is rendered before the
  // box is read and clicked.
  QRect box = View().Screen().Alarm0Box();
  ASSERT_FALSE(box.isEmpty());
  QTest::mouseClick(&View(), Qt::LeftButton, {}, box.center());
  EXPECT_TRUE(View().Alarms().Slot(0)->Running());
}

TEST_F(ViewTest, DueCountdownBoxKeepsItsPlaceWhileItBlinksBelowSimMode) {
  // The alarm has to be in the settings before Start, which builds the application on them.
  settings_->SetString("Alarms", "0", "1|0|60|Tea|", true);
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  View().RenderSurface();
  QRect box = View().Screen().Alarm0Box();
  ASSERT_FALSE(box.isEmpty());
  // "SIM-MODE" fills the top band of the map pages; the box sits below it.
  EXPECT_GE(box.top(), 50);
  QTest::mouseClick(&View(), Qt::LeftButton, {}, box.center());
  ASSERT_TRUE(View().Alarms().Slot(0)->Running());
  // The clock counts milliseconds, so 61000 takes the 60-second countdown one second past its end.
  clock_.Advance(61000);
  // The message blinks, the box stays: a click on either paint stops the countdown.
  for (int paint = 0; paint < 2; ++paint) {
    View().RenderSurface();
    EXPECT_FALSE(View().Screen().Alarm0Box().isEmpty()) << "paint " << paint;
  }
  // The box is read again from the latest paint, so the click lands where the box is now and not
  // where it was before the alarm fell due.
  QTest::mouseClick(&View(), Qt::LeftButton, {}, View().Screen().Alarm0Box().center());
  EXPECT_FALSE(View().Alarms().Slot(0)->Running());
}

TEST_F(ViewTest, DueAlarmBlinksOverThePageUntilAKeyAcknowledgesIt) {
  settings_->SetString("Alarms", "1", "1|0|60|Check fuel|", true);
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  View().RenderSurface();  // the first normal page starts the timed alarms
  clock_.Advance(61000);
  const QColor land(238, 232, 170);
  const QColor background(255, 255, 255);
  // One pixel near the left edge tells the warning from the page. Each call paints once, and the
  // blinking changes with each paint, so two calls in a row see both phases.
  auto corner = [this] { return QColor(View().RenderSurface().pixel(5, 200)); };
  // Odd paints show the warning, even ones the page.
  QColor first = corner();
  QColor second = corner();
  // Which phase comes first is left open, as it depends on how many paints went before.
  EXPECT_TRUE((first == land && second == background) || (first == background && second == land));

  app_->Router().Execute(cmd::kUp);  // the Up key: acknowledges only
  EXPECT_FALSE(View().Alarms().Slot(1)->Running());
  // Two paints in a row must show the page: a single one could also be the page phase of a warning
  // that still blinks.
  EXPECT_EQ(corner(), background);
  EXPECT_EQ(corner(), background);
}

TEST_F(ViewTest, GearWarningArmsAboveAndWarnsAtTheApproachSpeed) {
  settings_->SetInt("Options", "GearWarning", 1, true);
  settings_->SetInt("Options", "Approach", 70, true);
  settings_->SetInt("Options", "Autozoom", 0, true);
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  // The order matters: 100 kt is above the approach speed of 70, so the first tick arms the
  // warning without giving it. At 65 kt, below 70 and already armed, the next tick warns.
  Doc().Sim().speedKt = 100;
  View().OnTick();
  EXPECT_TRUE(View().Gear().Armed());
  EXPECT_FALSE(View().Gear().Warning());
  Doc().Sim().speedKt = 65;
  View().OnTick();
  EXPECT_TRUE(View().Gear().Warning());
  // A click acknowledges it.
  QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(300, 300));
  EXPECT_FALSE(View().Gear().Warning());
  EXPECT_FALSE(View().Gear().Armed());
}

TEST_F(ViewTest, TickReschedulesItselfAndPausedTickStopsBeforeNavigation) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  View().OnTick();
  EXPECT_TRUE(View().TickScheduled());
  settings_->SetInt("Options", "GearWarning", 1, true);
  View().ShowMessage("hello", false);
  View().TickLogic().SetPaused(true);
  // Pausing does not stop the label's countdown or the rescheduling: six ticks clear the message
  // just as they do with the tick running.
  for (int i = 0; i < 6; ++i) View().OnTick();
  EXPECT_FALSE(View().Labels().MessageLine()->isVisible());
  EXPECT_TRUE(View().TickScheduled());
}

TEST_F(ViewTest, PlanFileOnTheCommandLine) {
  std::string good = folder_.Write("trip.fp", "a.KXYZ\r\nv.ABC\r\n");
  ASSERT_EQ(Start(true, good), "");
  // There is no wait for the load here: the plan file is read during Start, so the legs are
  // present as soon as it returns.
  ASSERT_TRUE(Doc().HasPlan());
  EXPECT_EQ(Doc().PlanLegs().size(), 2u);
  EXPECT_EQ(app_->Files().PlanPath(), good);
  // Saving writes the same entries back.
  std::string copy = folder_.File("copy.fp");
  EXPECT_EQ(app_->Files().SavePlanFile(copy), "");
  EXPECT_EQ(folder_.Read("copy.fp"), "a.KXYZ\r\nv.ABC\r\n");
}

TEST_F(ViewTest, ScreenshotModeTellsErrorsOnTheErrorOutputWithoutABox) {
  // The plan's identifier is checked when the databases are in: unknown, it is an error that
  // no one would click away in a screenshot run.
  std::string plan = folder_.Write("trip.fp", "a.NOWHERE\r\n");
  ASSERT_EQ(Start(true, plan), "");
  // Quiet is set before the wait below, during which the load ends and the unknown identifier is
  // reported.
  View().SetQuiet(true);
  int boxes = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // A box that comes up against expectation is counted and closed, so the test fails on the
    // count and does not hang in the box's event loop.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      ++boxes;
      modal->close();
    }
  });
  closer.start(0);
  // The capture has to begin before the wait, since the error is written while events are being
  // handled in it.
  testing::internal::CaptureStderr();
  WaitUntilReady();
  const std::string told = testing::internal::GetCapturedStderr();
  closer.stop();
  EXPECT_EQ(boxes, 0);
  EXPECT_NE(told.find("Error: NOWHERE navaid not found!"), std::string::npos) << told;
}

TEST_F(ViewTest, KestraTxtInTheFirstDataFolderSwitchesTheReceiverTraceOn) {
  ASSERT_EQ(Start(), "");
  EXPECT_FALSE(Doc().Fix().TraceOn());
  app_.reset();
  // The file is empty: its presence at the start is enough. The first start, on the same folders
  // without the file, shows that the trace is off otherwise.
  folder_.Write("documents/kestra.txt", "");
  ASSERT_EQ(Start(), "");
  EXPECT_TRUE(Doc().Fix().TraceOn());
}

TEST_F(ViewTest, TheLoadReportsQuestionMarkSaysWhereTheFileIsWithoutATextViewer) {
  // The offscreen platform opens no files, as a machine without a text viewer.
  ASSERT_EQ(Start(false), "");
  View().SetQuiet(true);
  ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ShowingReport(); }, 20000));
  // The capture covers this one call, so nothing printed during the load can satisfy the check.
  testing::internal::CaptureStderr();
  View().Actions().OpenLoadStatusFile();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("The load report is " + folder_.File("documents/") + "kestra load status.txt"), std::string::npos)
      << told;
}

TEST_F(ViewTest, TheLoadingHintGoesWithTheLoading) {
  ASSERT_EQ(Start(false), "");
  ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ShowingReport(); }, 20000));
  // The report ends the loading: the hint goes with it, and stays gone after OK.
  EXPECT_FALSE(View().Hints().Visible() && View().Hints().Id() == strings::kHintDisclaimerAccepted);
  QTest::mouseClick(View().Startup().OkButton(), Qt::LeftButton);
  EXPECT_FALSE(View().Hints().Visible() && View().Hints().Id() == strings::kHintDisclaimerAccepted);
  // The label is checked by its text as well as the hint's state. A different hint may be visible
  // by now, so the condition excludes the one about loading and no other.
  EXPECT_FALSE(View().Labels().HintLine()->isVisible() && View().Labels().HintLine()->text().contains("loading"));
}

TEST_F(ViewTest, HintAndMessageNeverHideEachOtherNorTheirText) {
  // Large and wide fonts: the labels must measure what they draw.
  for (const char* face : {"DejaVu Sans", "Liberation Sans Narrow"}) {
    SCOPED_TRACE(face);
    settings_->SetString("Options", "SysFont", face, true);
    settings_->SetInt("Options", "FontSize", 2, true);
    // Each font gets an application of its own, because the font settings are written before the
    // start. On the first pass there is nothing to reset, which does no harm.
    app_.reset();
    ASSERT_EQ(Start(), "");
    WaitUntilReady();
    SimulatorOn();
    View().RenderSurface();  // the map page's hint
    View().ShowMessage("Auto-zoom/view disabled for 30 secs.", false);
    QLabel* hint = View().Labels().HintLine();
    QLabel* message = View().Labels().MessageLine();
    ASSERT_TRUE(hint->isVisible());
    ASSERT_TRUE(message->isVisible());
    EXPECT_FALSE(hint->geometry().intersects(message->geometry()));
    // heightForWidth gives the height the wrapped text needs at the label's present width; if that
    // exceeds the label's height, the last line is cut.
    EXPECT_LE(hint->heightForWidth(hint->width()), hint->height()) << "the wrapped text is cut off";
    const QRect text = message->fontMetrics().boundingRect(message->text());
    // contentsRect leaves out the frame and margins, so the text is measured against the space it
    // is really drawn in.
    EXPECT_LE(text.width(), message->contentsRect().width()) << "the message is cut off";
  }
}

TEST_F(ViewTest, PlanFileThatFailsEndsTheStart) {
  std::string bad = folder_.Write("trip.doc", "a.KXYZ\r\n");
  // The content is a line that loads from trip.fp in other tests, so it is the file's ending that
  // is refused.
  EXPECT_EQ(Start(true, bad), "Unsupported file-type!");
}

TEST_F(ViewTest, MissingPlanFileIsToldAsMissing) {
  std::string missing = folder_.File("gone.fp");
  EXPECT_EQ(Start(true, missing), "Cannot open " + missing + ": No such file or directory");
  // The start that never showed a window keeps the last window size and lists no file.
  app_.reset();
  // The application goes before the store it was built on, and both go before the profile is read,
  // so that whatever they write on their way out is in the file.
  settings_.reset();
  const std::string profile = folder_.Read("profile.ini");
  EXPECT_EQ(profile.find("Window"), std::string::npos) << profile;
  EXPECT_EQ(profile.find("gone.fp"), std::string::npos) << profile;
}

TEST_F(ViewTest, APlanOpenedByARelativeAndAnAbsolutePathIsOneRecentFile) {
  const std::string plan = folder_.Write("trip.fp", "a.KXYZ\r\n");
  const std::string saved = std::filesystem::current_path().string();
  std::filesystem::current_path(folder_.Path());
  ASSERT_EQ(Start(true, "trip.fp"), "");
  std::filesystem::current_path(saved);
  // The working folder has already been changed back, so this equality holds only if the relative
  // name was made absolute during Start.
  EXPECT_EQ(app_->Files().PlanPath(), plan);
  // A third spelling of the same file, with a dot in the middle of an absolute path, which a plain
  // comparison of the strings would take for another file.
  EXPECT_EQ(app_->Files().OpenPlanFile(folder_.Path() + "./trip.fp"), "");
  EXPECT_EQ(app_->Files().OpenPlanFile(plan), "");
  const std::vector<std::string> recent = RecentFileList(settings_->Profile()).Files();
  EXPECT_EQ(std::count(recent.begin(), recent.end(), plan), 1) << testing::PrintToString(recent);
  // The count above rules out a duplicate of this path; the size also rules out an entry under
  // another spelling.
  EXPECT_EQ(recent.size(), 1u) << testing::PrintToString(recent);
}

TEST_F(ViewTest, DeclinedDisclaimerClosesTheWindow) {
  bool asked = false;
  // The disclaimer comes up once the event loop runs; the answer is given from inside its
  // own loop, looked for on every pass of events until it is there.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The timer keeps firing, so asked makes sure that the box is checked and answered once.
    if (!box || asked) return;
    asked = true;
    EXPECT_TRUE(View().TickLogic().Paused());
    for (QAbstractButton* button : box->buttons())
      if (button->text().contains("Decline")) button->click();
  });
  answer.start(0);
  // The last argument turns the automatic answer off, so the disclaimer really comes up. Start
  // still succeeds, as the question is asked later, from the event loop.
  ASSERT_EQ(Start(false, {}, false), "");
  EXPECT_TRUE(app_->Frame().isVisible());
  // Both conditions are needed: a window that vanished without the question having been asked must
  // not pass.
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked && !app_->Frame().isVisible(); }, 20000));
}

TEST_F(ViewTest, NightSchemeColoursThePages) {
  settings_->SetString("Options", "SchemeFile", "<Night-Flight>", true);
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  EXPECT_EQ(QColor(View().RenderSurface().pixel(5, 300)), QColor(0, 0, 0));  // night "map.background"
  app_->Colors().Load(ColorTable::kDefaultSelector, "");
  // Load changes the colour table and ApplyColours has the view take it up, so the same pixel
  // turns from black to white without a restart.
  View().ApplyColours();
  EXPECT_EQ(QColor(View().RenderSurface().pixel(5, 300)), QColor(255, 255, 255));
}

TEST_F(ViewTest, EnterPlanKeepsTheDialogOpenUntilTheRouteExpands) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  // With empty data folders there is no identifier to route to, so a user fix is made and its own
  // key serves as the valid route.
  ASSERT_EQ(Doc().SetUserFix({}, std::string_view("HOME"), GeoPoint{0.7, -1.3}, false), "");
  ASSERT_EQ(Doc().UserFixList().All().size(), 1u);
  const std::string home = Doc().UserFixList().All().begin()->second->GetKey(true);
  std::vector<std::string> errors;
  // Used from the front: the first entry must fail and leave the dialog open, the second must be
  // accepted and close it.
  std::vector<std::string> tries{"NOWHERE", home};
  bool pausedWhileOpen = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // The error box is looked for first, as it lies over the dialog and is then the active modal
    // widget. Accepting it hands control back to the dialog, which the next timeout finds and
    // fills with the next try.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      errors.push_back(box->text().toStdString());
      box->accept();
    } else if (auto* dialog = qobject_cast<EnterPlanDialog*>(modal)) {
      // A dialog still open after the last try is rejected, so a failure shows in the checks below
      // and the test does not run for ever.
      if (tries.empty()) {
        dialog->reject();
        return;
      }
      pausedWhileOpen = View().TickLogic().Paused();
      dialog->findChild<QPlainTextEdit*>("routeEdit")->setPlainText(QString::fromStdString(tries.front()));
      tries.erase(tries.begin());
      // Later, from the event loop: the error box it may open must find this timer free.
      QTimer::singleShot(0, dialog, &QDialog::accept);
    }
  });
  answer.start(0);
  ShownAction(cmd::kEnterRoute)->trigger();
  answer.stop();
  EXPECT_TRUE(pausedWhileOpen);
  ASSERT_EQ(errors.size(), 1u);  // the unknown identifier, and the dialog stayed open
  EXPECT_NE(errors[0].find("NOWHERE"), std::string::npos) << errors[0];
  ASSERT_TRUE(Doc().HasPlan());
  EXPECT_EQ(Doc().PlanLegs().size(), 1u);
}

TEST(QtDisplayTest, FontsFollowTheDescriptions) {
  FontSettings large;
  large.face = "Liberation Sans Narrow";
  large.sizeClass = FontSettings::kLarge;
  DisplayFonts fonts(large, 120);
  for (int role = 0; role < DisplayFonts::kCount; ++role) {
    const FontDescription& d = fonts.Font(static_cast<DisplayFonts::Role>(role));
    QFont font = MakeFont(d);
    EXPECT_EQ(font.pixelSize(), d.cellHeightPx);
    EXPECT_TRUE(font.bold());
    // QFont::family returns the name asked for, not the font Qt finds for it, so this holds on a
    // machine without the font too.
    EXPECT_EQ(font.family(), "Liberation Sans Narrow");
  }
  // Engine text is Windows-1252: the degree sign survives the way there and back.
  EXPECT_EQ(FromEngine("270\xB0"), QString::fromUtf8("270\u00B0"));
  // The sign is one byte, B0, on the engine's side and two bytes, C2 B0, in UTF-8, so bytes passed
  // through unconverted would fail here.
  EXPECT_EQ(ToEngine(QString::fromUtf8("270\u00B0")), "270\xB0");
}

TEST(StartOptionsTest, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  const Case cases[] = {
      {{}, true},
      {{"trip.fp"}, true},
      {{"--screenshot", "a.png", "--after", "2.5", "--sim", "--page", "5"}, true},
      {{"--screenshot"}, false},
      {{"--screenshot", "a.png", "--page", "9"}, false},
      {{"--screenshot", "a.png", "--after", "soon"}, false},
      {{"--sim"}, false},  // automation options only with a screenshot
      {{"--bogus"}, false},
      {{"a.fp", "b.fp"}, false},
      {{"--screenshot", "a.png", "--keys", "P Shift+Z", "--command", "32813", "--size", "1280x800"}, true},
      {{"--keys", "P"}, false},  // keys only with a screenshot
      {{"--screenshot", "a.png", "--keys", "  "}, false},
      {{"--screenshot", "a.png", "--command", "32813x"}, false},
      {{"--screenshot", "a.png", "--command", "-5"}, false},
      {{"--screenshot", "a.png", "--size", "1280"}, false},
      {{"--screenshot", "a.png", "--size", "100x100"}, false},
      {{"--screenshot", "a.png", "--page", "5x"}, false},
      {{"--port", "file:log.nmea"}, true},
      {{"--screenshot", "a.png", "--port", "gpsd", "--page", "4"}, true},
      {{"--port"}, false},
      {{"--port", ""}, false},
  };
  for (const Case& c : cases) {
    StartOptions options;
    // Parse returns an error text, empty when the line is accepted. Each case gets fresh options,
    // so that nothing carries over from the one before.
    EXPECT_EQ(StartOptions::Parse(c.args, options).empty(), c.ok) << ::testing::PrintToString(c.args);
  }
  StartOptions options;
  ASSERT_EQ(StartOptions::Parse({"--screenshot", "a.png", "--after", "2.5", "--page", "5", "x.fp"}, options), "");
  EXPECT_EQ(options.screenshot, "a.png");
  EXPECT_DOUBLE_EQ(options.afterSeconds, 2.5);
  EXPECT_EQ(options.page, 5);
  EXPECT_EQ(options.planFile, "x.fp");
  ASSERT_EQ(StartOptions::Parse({"--port", "udp://:10110"}, options), "");
  EXPECT_EQ(options.port, "udp://:10110");
  // A device path too long for a port setting is told where it goes, not "Bad setting!".
  const std::string longPath = "/dev/serial/by-id/usb-Prolific-port0";
  const std::string told = StartOptions::Parse({"--port", longPath}, options);
  EXPECT_NE(told.find("Ports.COM1=" + longPath), std::string::npos) << told;
  EXPECT_EQ(StartOptions::Parse({"--port", "/dev/ttyUSB10"}, options), "") << "13 characters fit";
  EXPECT_NE(StartOptions::Parse({"--port", "/dev/ttyUSB100"}, options), "") << "14 do not";

  // Keys and commands keep their order across the options.
  ASSERT_EQ(StartOptions::Parse({"--screenshot", "a.png", "--keys", " P  Shift+Z ", "--command", "32772", "--keys", "Up",
                                 "--size", "1024x600"},
                                options),
            "");
  // Runs of blanks separate keys and those at the ends count for nothing, so the first option
  // gives two steps; the command adds one and the second --keys one more: 2 + 1 + 1 = 4.
  ASSERT_EQ(options.steps.size(), 4u);
  EXPECT_EQ(options.steps[0].key, "P");
  EXPECT_EQ(options.steps[1].key, "Shift+Z");
  // A step with an empty key is a command step.
  EXPECT_EQ(options.steps[2].key, "");
  EXPECT_EQ(options.steps[2].command, cmd::kZoomIn);
  EXPECT_EQ(options.steps[3].key, "Up");
  EXPECT_EQ(options.windowWidth, 1024);
  EXPECT_EQ(options.windowHeight, 600);
}

TEST_F(ViewTest, ScriptedKeysReachADialogAndTheWindowAfterIt) {
  ASSERT_EQ(Start(false), "");
  StartOptions options;
  options.screenshot = folder_.File("dialog.png");
  options.afterSeconds = 0;
  options.simulator = true;
  options.page = kPageMap;
  // The alarm dialog opens, Escape closes it, and the next key goes to the main window again.
  options.steps = {{"Ctrl+A", 0}, {"Escape", 0}, {"P", 0}};
  bool dialogSeen = false;
  QTimer watch;
  // The script opens and closes the dialog by itself, so the timer looks every 20 ms and remembers
  // having seen it once.
  QObject::connect(&watch, &QTimer::timeout, [&] { dialogSeen = dialogSeen || qobject_cast<AlarmDialog*>(QApplication::activeModalWidget()); });
  watch.start(20);
  std::optional<int> exitCode;
  new ScreenshotRun(*app_, options, [&](int code) { exitCode = code; });
  ASSERT_TRUE(QTest::qWaitFor([this] { return View().Startup().OkButton()->isVisible(); }, 20000));
  // The run needs a view that is ready, and Start(false) left the report waiting, so the test
  // acknowledges it itself.
  View().AcknowledgeLoad();
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode.has_value(); }, 20000));
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(options.screenshot)));
  EXPECT_TRUE(dialogSeen);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // P moves one page on from kPageMap, which shows that the key reached the main window after the
  // dialog had closed.
  EXPECT_EQ(View().Pages().CurrentPage(), kPageMapHsi);
}

TEST(ScriptTest, KeyNamesAreQtsPortableNames) {
  struct Case {
    const char* name;
    int key;  // 0: not a key
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {
      {"P", Qt::Key_P, Qt::NoModifier},
      {"Shift+Z", Qt::Key_Z, Qt::ShiftModifier},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
      {"Up", Qt::Key_Up, Qt::NoModifier},
      {"Return", Qt::Key_Return, Qt::NoModifier},
      {"Escape", Qt::Key_Escape, Qt::NoModifier},
      {"F1", Qt::Key_F1, Qt::NoModifier},
      {"+", Qt::Key_Plus, Qt::NoModifier},
      {"Shift++", Qt::Key_Plus, Qt::ShiftModifier},
      {"Foo", 0, {}},
      {"Shift", 0, {}},
      {"P,Z", 0, {}},  // two keys in one name
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    std::optional<QKeyCombination> key = KeyFromName(c.name);
    // A key of 0 in the table stands for a name that must give no value. In Shift++ the first plus
    // joins and the second is the key, while Shift alone is a modifier without a key.
    ASSERT_EQ(key.has_value(), c.key != 0) << c.name;
    if (!key) continue;
    EXPECT_EQ(key->key(), c.key) << c.name;
    EXPECT_EQ(key->keyboardModifiers(), c.modifiers) << c.name;
  }
}

TEST(ScriptKeys, KeysTypeTheTextOfAKeyboard) {
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"G", "g"}, {"Shift+G", "G"}, {"7", "7"}, {"+", "+"}, {"Space", " "},
      {"Return", "\r"}, {"Backspace", "\b"},
      {"Up", ""}, {"F1", ""}, {"Ctrl+A", ""}, {"Alt+N", ""},
  };
  for (const auto& c : cases) {
    std::optional<QKeyCombination> key = KeyFromName(c.name);
    // Unlike in the test above, each name here must be a key, because the value is dereferenced
    // next. Keys that type nothing, and letters held with Ctrl or Alt, have to give an empty text.
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(KeyText(*key), c.text) << c.name;
  }
}

TEST_F(ViewTest, ScriptedKeysAndCommandsRunBeforeThePicture) {
  ASSERT_EQ(Start(false), "");
  // CheckScript returns an error text before anything is run: one for a name that is no key, one
  // for a number that is no command.
  EXPECT_NE(CheckScript({{"Bogus", 0}}, app_->Router()), "");
  EXPECT_NE(CheckScript({{"", 99999}}, app_->Router()), "");
  ASSERT_EQ(CheckScript({{"Z", 0}, {"", cmd::kNextPage}}, app_->Router()), "");

  StartOptions options;
  options.screenshot = folder_.File("shot.png");
  options.afterSeconds = 0;
  options.simulator = true;
  options.page = kPageMap;
  options.windowWidth = 800;
  options.windowHeight = 500;
  // Z is a menu shortcut, P the next-page key; the command then moves one page on again.
  options.steps = {{"Z", 0}, {"P", 0}, {"", cmd::kNextPage}};
  std::optional<int> exitCode;
  new ScreenshotRun(*app_, options, [&](int code) { exitCode = code; });
  ASSERT_TRUE(QTest::qWaitFor([this] { return View().Startup().OkButton()->isVisible(); }, 20000));
  View().AcknowledgeLoad();
  ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode.has_value(); }, 20000));
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(View().Pages().CurrentRange(), 40);  // one step in from 65 nm
  // Two pages on from kPageMap: P leads to kPageMapHsi, as in the test with the dialog, and the
  // command from there to kPageHsi.
  EXPECT_EQ(View().Pages().CurrentPage(), kPageHsi);
  QImage picture(QString::fromStdString(options.screenshot));
  // The picture has the window size set in the options, so the size was applied before it was
  // taken.
  EXPECT_EQ(picture.size(), QSize(800, 500));
}

}  // namespace
}  // namespace kestra
