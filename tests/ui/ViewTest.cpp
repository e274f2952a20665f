#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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
#include "app/StartOptions.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "display/model/DisplayPage.h"
#include "display/view/AlarmDialog.h"
#include "display/view/CKestraView.h"
#include "display/view/QtDisplay.h"
#include "app/EnterPlanDialog.h"
#include <QPlainTextEdit>
#include <QMessageBox>
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"
#include "platform/Folders.h"
#include "platform/ProfileStore.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// The real application on empty data folders, with a clock the test drives and no serial
// ports touched.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OverrideProgramFolder(folder_.MakeFolder("program"));
    OverrideDocumentsFolder(std::optional<std::string>(folder_.MakeFolder("documents")));
    ProcessState::Get().SetDataSearchPath(BuildDataSearchPath());
    settings_ = std::make_unique<SettingsStore>(std::make_unique<ProfileStore>(folder_.File("profile.ini")));
  }
  void TearDown() override {
    app_.reset();
    settings_.reset();
    OverrideProgramFolder(std::nullopt);
    OverrideDocumentsFolder(std::nullopt);
  }

  std::string Start(bool acknowledgeReport = true, std::string planFile = {}, bool answerDisclaimer = true) {
    CKestraApp::Options options;
    options.answerDisclaimer = answerDisclaimer;
    options.acknowledgeReport = acknowledgeReport;
    options.quiet = true;
    options.portScanning = false;
    options.clock = &clock_;
    options.planFile = std::move(planFile);
    app_ = std::make_unique<CKestraApp>(*settings_, options);
    return app_->InitInstance();
  }
  // Waits (on events, not on time) for the load to end.
  void WaitUntilReady() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ViewReady(); }, 20000));
  }
  CKestraView& View() { return app_->View(); }
  CKestraDoc& Doc() { return app_->Doc(); }
  QAction* Action(int command) { return app_->Frame().ActionFor(command); }
  // What a menu shows for an item: states are refreshed as the menu opens.
  QAction* ShownAction(int command) {
    app_->Frame().UpdateCommandStates();
    return Action(command);
  }
  void SimulatorOn() {
    ShownAction(cmd::kSimulator)->trigger();
    ASSERT_TRUE(Doc().SimulatorOn());
  }

  test::TempFolder folder_;
  ManualTickClock clock_{1000};
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<CKestraApp> app_;
};

TEST_F(ViewTest, LoadReportWaitsForOkBeforeTheTickRuns) {
  ASSERT_EQ(Start(false), "");
  ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ShowingReport(); }, 20000));
  EXPECT_TRUE(View().OkButton()->isVisible());
  EXPECT_FALSE(View().TickScheduled());
  EXPECT_FALSE(ShownAction(cmd::kSimulator)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kEditMode)->isEnabled());

  QTest::mouseClick(View().OkButton(), Qt::LeftButton);
  EXPECT_TRUE(View().Loading().ViewReady());
  EXPECT_TRUE(View().TickScheduled());
  EXPECT_FALSE(View().OkButton()->isVisible());
  EXPECT_TRUE(ShownAction(cmd::kSimulator)->isEnabled());
}

TEST_F(ViewTest, MenuCommandsFollowFixAndSimulator) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  // Without a fix the zoom and the alarms wait; the later features stay off.
  EXPECT_FALSE(ShownAction(cmd::kZoomIn)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kSetAlarm)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kSimulator)->isChecked());
  for (int later : {cmd::kNearestPage, cmd::kFlightPlanPage, cmd::kGoTo, cmd::kEditUserFixes})
    EXPECT_FALSE(ShownAction(later)->isEnabled()) << later;
  EXPECT_TRUE(ShownAction(cmd::kPreferences)->isEnabled());

  SimulatorOn();
  EXPECT_TRUE(ShownAction(cmd::kSimulator)->isChecked());
  EXPECT_TRUE(ShownAction(cmd::kZoomIn)->isEnabled());
  EXPECT_TRUE(ShownAction(cmd::kSetAlarm)->isEnabled());
  EXPECT_TRUE(ShownAction(cmd::kEnterRoute)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kPlanSave)->isEnabled());  // no plan yet
  EXPECT_FALSE(ShownAction(cmd::kTrackSaveAs)->isEnabled());  // no track yet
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
  EXPECT_EQ(pages.AutoZoomHold(), PageController::kHoldTicks);
  for (int i = 0; i < 12; ++i) ShownAction(cmd::kZoomIn)->trigger();
  EXPECT_EQ(pages.CurrentRange(), 1);
  for (int i = 0; i < 12; ++i) ShownAction(cmd::kZoomOut)->trigger();
  EXPECT_EQ(pages.CurrentRange(), 1000);

  // At the limit nothing happens, not even the hold of auto-zoom.
  for (int i = 0; i < 3; ++i) View().OnTick();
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
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  int range = View().Pages().CurrentRange();
  QTest::keyClick(&frame, Qt::Key_Z);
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
  ASSERT_EQ(View().Pages().CurrentPage(), kPageEfis);
  ShownAction(cmd::kNextPage)->trigger();
  EXPECT_EQ(View().Pages().CurrentPage(), kPageSatellite);
  EXPECT_TRUE(View().MessageLine()->isVisible());
  // The hold of auto-zoom is announced first, the page on a line of its own.
  EXPECT_EQ(View().MessageLine()->text().toStdString(), "Auto-zoom/view disabled for 30 secs.\nSatellite Page");
  // The label goes three seconds (six ticks) after the message.
  for (int i = 0; i < 6; ++i) View().OnTick();
  EXPECT_FALSE(View().MessageLine()->isVisible());
}

TEST_F(ViewTest, EditModeShowsNorthUpAndRenamesGoTo) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  EXPECT_EQ(ShownAction(cmd::kGoTo)->text(), "Goto...");
  ShownAction(cmd::kEditMode)->trigger();
  EXPECT_TRUE(ShownAction(cmd::kEditMode)->isChecked());
  EXPECT_EQ(View().Pages().CurrentPage(), kPageNorthUp);
  EXPECT_EQ(ShownAction(cmd::kGoTo)->text(), "Find...");
  EXPECT_FALSE(ShownAction(cmd::kSimulator)->isEnabled());
  EXPECT_FALSE(ShownAction(cmd::kNextPage)->isEnabled());
  ShownAction(cmd::kEditMode)->trigger();
  EXPECT_EQ(View().Pages().CurrentPage(), kPageEfis);
}

TEST_F(ViewTest, AlarmDialogPausesTheTickAndStoresTheAlarm) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  bool pausedWhileOpen = false;
  bool dialogSeen = false;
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
  EXPECT_EQ(View().Alarms().Slot(0)->duration, 330);
  EXPECT_EQ(View().Alarms().Slot(0)->message, "Fuel");
  EXPECT_FALSE(View().Alarms().Slot(0)->Running());  // alarm 0 starts by a click on its box

  // Its box is drawn; a click starts the countdown.
  View().RenderSurface();
  QRect box = View().Alarm0Box();
  ASSERT_FALSE(box.isEmpty());
  QTest::mouseClick(&View(), Qt::LeftButton, {}, box.center());
  EXPECT_TRUE(View().Alarms().Slot(0)->Running());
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
  auto corner = [this] { return QColor(View().RenderSurface().pixel(5, 200)); };
  // Odd paints show the warning, even ones the page.
  QColor first = corner();
  QColor second = corner();
  EXPECT_TRUE((first == land && second == background) || (first == background && second == land));

  app_->Router().Execute(cmd::kUp);  // the Up key: acknowledges only
  EXPECT_FALSE(View().Alarms().Slot(1)->Running());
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
  for (int i = 0; i < 6; ++i) View().OnTick();
  EXPECT_FALSE(View().MessageLine()->isVisible());
  EXPECT_TRUE(View().TickScheduled());
}

TEST_F(ViewTest, PlanFileOnTheCommandLine) {
  std::string good = folder_.Write("trip.fp", "a.KXYZ\r\nv.ABC\r\n");
  ASSERT_EQ(Start(true, good), "");
  {
    std::lock_guard lock(Doc().Plans().planLock);
    ASSERT_TRUE(Doc().Plans().plan);
    EXPECT_EQ(Doc().Plans().plan->Count(), 2u);
  }
  EXPECT_EQ(app_->Files().PlanPath(), good);
  // Saving writes the same entries back.
  std::string copy = folder_.File("copy.fp");
  EXPECT_EQ(app_->Files().SavePlanFile(copy), "");
  EXPECT_EQ(folder_.Read("copy.fp"), "a.KXYZ\r\nv.ABC\r\n");
}

TEST_F(ViewTest, PlanFileThatFailsEndsTheStart) {
  std::string bad = folder_.Write("trip.doc", "a.KXYZ\r\n");
  EXPECT_EQ(Start(true, bad), "Unsupported file-type!");
}

TEST_F(ViewTest, MissingPlanFileIsToldAsMissing) {
  std::string missing = folder_.File("gone.fp");
  EXPECT_EQ(Start(true, missing), "Cannot open " + missing);
}

TEST_F(ViewTest, DeclinedDisclaimerClosesTheWindow) {
  bool asked = false;
  // The disclaimer comes up once the event loop runs; the answer is given from inside its
  // own loop, looked for on every pass of events until it is there.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || asked) return;
    asked = true;
    EXPECT_TRUE(View().TickLogic().Paused());
    for (QAbstractButton* button : box->buttons())
      if (button->text().contains("Decline")) button->click();
  });
  answer.start(0);
  ASSERT_EQ(Start(false, {}, false), "");
  EXPECT_TRUE(app_->Frame().isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked && !app_->Frame().isVisible(); }, 20000));
}

TEST_F(ViewTest, NightSchemeColoursThePages) {
  settings_->SetString("Options", "SchemeFile", "<Night-Flight>", true);
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  SimulatorOn();
  EXPECT_EQ(QColor(View().RenderSurface().pixel(5, 300)), QColor(0, 0, 0));  // night "map.background"
  app_->Colors().Load(ColorTable::kDefaultSelector, "");
  View().ApplyColours();
  EXPECT_EQ(QColor(View().RenderSurface().pixel(5, 300)), QColor(255, 255, 255));
}

TEST_F(ViewTest, EnterPlanKeepsTheDialogOpenUntilTheRouteExpands) {
  ASSERT_EQ(Start(), "");
  WaitUntilReady();
  ASSERT_EQ(Doc().SetUserFix({}, std::string_view("HOME"), GeoPoint{0.7, -1.3}, false), "");
  ASSERT_EQ(Doc().UserFixList().All().size(), 1u);
  const std::string home = Doc().UserFixList().All().begin()->second->GetKey(true);
  std::vector<std::string> errors;
  std::vector<std::string> tries{"NOWHERE", home};
  bool pausedWhileOpen = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      errors.push_back(box->text().toStdString());
      box->accept();
    } else if (auto* dialog = qobject_cast<EnterPlanDialog*>(modal)) {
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
  std::lock_guard lock(Doc().Plans().planLock);
  ASSERT_TRUE(Doc().Plans().plan);
  EXPECT_EQ(Doc().Plans().plan->Count(), 1u);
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
    EXPECT_EQ(font.family(), "Liberation Sans Narrow");
  }
  // Engine text is Windows-1252: the degree sign survives the way there and back.
  EXPECT_EQ(FromEngine("270\xB0"), QString::fromUtf8("270\u00B0"));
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
  };
  for (const Case& c : cases) {
    StartOptions options;
    EXPECT_EQ(StartOptions::Parse(c.args, options).empty(), c.ok) << ::testing::PrintToString(c.args);
  }
  StartOptions options;
  ASSERT_EQ(StartOptions::Parse({"--screenshot", "a.png", "--after", "2.5", "--page", "5", "x.fp"}, options), "");
  EXPECT_EQ(options.screenshot, "a.png");
  EXPECT_DOUBLE_EQ(options.afterSeconds, 2.5);
  EXPECT_EQ(options.page, 5);
  EXPECT_EQ(options.planFile, "x.fp");
}

}  // namespace
}  // namespace kestra
