// The "Vanta" page in the running program: a stand-in attitude library beside the program,
// the module on a pseudo-terminal with the receiver wired through it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <filesystem>

#include "app/CKestraApp.h"
#include "app/CMainFrame.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "core/StringTable.h"
#include "display/common/DisplayPage.h"
#include "display/pages/attitude/qt/AttitudePage.h"
#include "display/shell/qt/CKestraView.h"
#include "gps/NmeaText.h"
#include "gps/PseudoTerminal.h"
#include "gps/SerialChannel.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"
#include "platform/Folders.h"
#include "platform/ProfileStore.h"
#include "plugins/TestPlugins.h"
#include "plugins/VantaModule.h"
#include "support/TempFolder.h"
#include "ui/AutomatedApp.h"

namespace kestra {
namespace {

class AttitudePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.Ok());
    SerialChannel::ForgetReceiveActivity();
    OverrideProgramFolder(folder_.MakeFolder("program"));
    OverrideDocumentsFolder(std::optional<std::string>(folder_.MakeFolder("documents")));
    ProcessState::Get().SetDataSearchPath(BuildDataSearchPath());
    settings_ = std::make_unique<SettingsStore>(std::make_unique<ProfileStore>(folder_.File("profile.ini")));
    settings_->SetString("Options", "Port", "/dev/kestra-test-no-such-port:,4800,N,8,1", false);
    settings_->SetString("Options", "PortGyro", pty_.SlavePath(), false);
    settings_->SetString("Options", "BaudGyro", "115200", false);
    settings_->SetInt("Options", "ViaGyro", 1, false);
    settings_->SetInt("Options", "GyroConn", 1, false);
  }
  void TearDown() override {
    app_.reset();
    settings_.reset();
    OverrideProgramFolder(std::nullopt);
    OverrideDocumentsFolder(std::nullopt);
  }

  // `variant`: the stand-in library beside the program; empty for none.
  void Start(const std::string& variant) {
    // The library and the process it runs in, beside the program.
    std::filesystem::copy_file(KESTRA_PLUGIN_RUNNER, folder_.File("program/kestra-plugin-runner"));
    if (!variant.empty())
      std::filesystem::copy_file(test::TestPluginFolder(variant) + "/libVanta_dll.so",
                                 folder_.File("program/libVanta_dll.so"));
    app_ = std::make_unique<CKestraApp>(*settings_, test::AutomatedAppOptions(clock_));
    ASSERT_EQ(app_->InitInstance(), "");
    app_->Frame().resize(1024, 700);
    ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ViewReady(); }, 20000));
  }
  // Lines on the module's port; waits until the document has seen `passing` of them.
  void Send(const std::vector<std::string>& lines) {
    uint64_t before = Doc().Fix().LinesSeen();
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    ASSERT_TRUE(pty_.Send(bytes));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Doc().Fix().LinesSeen() >= before + lines.size(); }, 5000));
  }
  // A fix through the module's port, so the pages are drawn instead of the status screen.
  void FixThroughModule() {
    View().RenderSurface();  // the link supervision opens the module's port
    Send({test::Nmea("GPRMC,120000,A,4730.000,N,00830.000,E,95.0,45.0,181226,1.0,E"),
          test::Nmea("GPGGA,120000,4730.000,N,00830.000,E,1,08,1.0,500.0,M,47.0,M,,")});
    View().OnTick();
    ASSERT_NE(Doc().HasFix(false), 0);
  }
  int Count(const char* name) { return test::TestPluginCount(*Doc().AttitudeModule(), name); }
  CKestraView& View() { return app_->View(); }
  CKestraDoc& Doc() { return app_->Doc(); }
  bool VantaPageEnabled() {
    app_->Frame().UpdateCommandStates();
    return app_->Frame().ActionFor(cmd::kVantaPage)->isEnabled();
  }

  test::TempFolder folder_;
  test::PseudoTerminal pty_;
  ManualTickClock clock_{1000};
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<CKestraApp> app_;
};

TEST_F(AttitudePageTest, AHintLeavesTheResetButtonAndTheCrossTrackScaleFree) {
  Start("good");
  ASSERT_TRUE(Doc().AttitudeModule()->IsLoaded()) << Doc().AttitudeModule()->LoadError();
  FixThroughModule();
  app_->Router().Execute(cmd::kVantaPage);
  ASSERT_EQ(View().Pages().CurrentPage(), kPageVanta);
  // Flying to a fix ahead: the cross-track scale stands above the page's bottom.
  const std::string ahead = Doc().MakeSystemFixAt(GeoPoint(47.7 * kRadPerDeg, 8.8 * kRadPerDeg), "AHEAD");
  ASSERT_EQ(Doc().DirectTo(ahead, "", kNoAltitude), "");
  View().OnTick();
  View().RenderSurface();
  const QRect reset = View().Registry().Attitude().ResetRect();
  ASSERT_FALSE(reset.isEmpty());
  const AttitudeOverlay& overlay = View().Registry().Attitude().Overlay();
  ASSERT_TRUE(overlay.hasCrossTrack);
  QRect scale;
  for (const AttitudeOverlay::Line& line : overlay.scale)
    scale |= QRect(QPoint(std::min(line.x1, line.x2), std::min(line.y1, line.y2)),
                   QPoint(std::max(line.x1, line.x2), std::max(line.y1, line.y2)));
  View().ShowHint(strings::kHintLoadAcknowledged);
  View().OnTick();  // the tick places the labels anew
  ASSERT_TRUE(View().Labels().HintLine()->isVisible());
  const QRect hint = View().Labels().HintLine()->geometry();
  EXPECT_FALSE(hint.intersects(reset)) << hint.y() << " over " << reset.y();
  EXPECT_FALSE(hint.intersects(scale)) << hint.x() << "," << hint.y() << " " << hint.width() << "x" << hint.height() << " over " << scale.x() << "," << scale.y() << " " << scale.width() << "x" << scale.height();
}

TEST_F(AttitudePageTest, TheLibraryDrawsThePageTakesItsSentencesAndHearsTheReset) {
  Start("good");
  ASSERT_TRUE(Doc().AttitudeModule()->IsLoaded()) << Doc().AttitudeModule()->LoadError();
  FixThroughModule();
  ASSERT_TRUE(VantaPageEnabled());
  app_->Router().Execute(cmd::kVantaPage);
  ASSERT_EQ(View().Pages().CurrentPage(), kPageVanta);

  // The stand-in fills the page; the RESET button sits over it at the bottom-left.
  const QImage& surface = View().RenderSurface();
  const int h = surface.height();
  EXPECT_EQ(QColor(surface.pixel(surface.width() / 2, h / 3)), QColor(0x33, 0x66, 0x99));
  EXPECT_NE(QColor(surface.pixel(3, h - 12)), QColor(0x33, 0x66, 0x99));
  EXPECT_GE(Count("TestDrawCount"), 1);

  // On its page the tick asks the library whether it is alive and hands it the sentences.
  const int alive = Count("TestAliveCount");
  View().OnTick();
  EXPECT_EQ(Count("TestAliveCount"), alive + 1);
  Send({"$RPY,15.0,2.0,45.0*00"});
  View().OnTick();
  EXPECT_EQ(test::TestPluginLastMessage(*Doc().AttitudeModule()), "$RPY,15.0,2.0,45.0*00");

  // A click on RESET: "R" to the module, and the library told.
  QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(20, h - 10));
  EXPECT_EQ(pty_.ReceiveUntil("R"), "R");
  EXPECT_EQ(Count("TestResetCount"), 1);
  // A click elsewhere on the page does nothing.
  QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(300, 100));
  EXPECT_EQ(Count("TestResetCount"), 1);
}

TEST_F(AttitudePageTest, ALibraryThatCrashesInDrawLeavesKestraFlyingAndSaysSo) {
  Start("crashdraw");
  ASSERT_TRUE(Doc().AttitudeModule()->IsLoaded()) << Doc().AttitudeModule()->LoadError();
  FixThroughModule();
  app_->Router().Execute(cmd::kVantaPage);
  ASSERT_EQ(View().Pages().CurrentPage(), kPageVanta);
  // Each paint crashes the library's process; the page keeps its overlay and RESET button,
  // and the pilot is told at the next tick.
  for (int restart = 1; restart <= 3; ++restart) {
    SCOPED_TRACE(restart);
    const QImage& surface = View().RenderSurface();
    EXPECT_NE(QColor(surface.pixel(surface.width() / 2, surface.height() / 3)), QColor(0x33, 0x66, 0x99));
    View().OnTick();
    ASSERT_TRUE(View().Labels().MessageLine()->isVisible());
    EXPECT_TRUE(View().Labels().MessageLine()->text().contains(
        QString(" in Draw and was started again (%1 of 3).").arg(restart)))
        << View().Labels().MessageLine()->text().toStdString();
    View().Messages().Clear();
  }
  View().RenderSurface();
  View().OnTick();
  // Switched off, the page goes with it: the next one is named and the reason said.
  EXPECT_NE(View().Pages().CurrentPage(), kPageVanta);
  EXPECT_TRUE(View().Labels().MessageLine()->text().contains("is switched off until Kestra starts again"))
      << View().Labels().MessageLine()->text().toStdString();
  EXPECT_TRUE(View().Labels().MessageLine()->text().contains(QString(PageName(View().Pages().CurrentPage())) + " Page"))
      << View().Labels().MessageLine()->text().toStdString();
  EXPECT_FALSE(Doc().AttitudeModule()->IsLoaded());
  EXPECT_FALSE(VantaPageEnabled());
  // The rest of Kestra goes on, the receiver wired through the module too.
  Send({test::Nmea("GPRMC,120001,A,4731.000,N,00830.000,E,95.0,45.0,181226,1.0,E"),
        test::Nmea("GPGGA,120001,4731.000,N,00830.000,E,1,08,1.0,500.0,M,47.0,M,,")});
  View().OnTick();
  EXPECT_NE(Doc().HasFix(false), 0);
  EXPECT_NEAR(Doc().CurrentPosition().lat * kDegPerRad, 47.5 + 1.0 / 60, 1e-6);
  EXPECT_EQ(Doc().ConnectionStatus(true), "");
}

TEST_F(AttitudePageTest, WithoutTheLibraryThePageCannotBeChosen) {
  Start({});
  EXPECT_FALSE(Doc().AttitudeModule()->IsLoaded());
  EXPECT_FALSE(Doc().AttitudeModuleConnected());
  View().RenderSurface();
  EXPECT_FALSE(VantaPageEnabled());
  app_->Router().Execute(cmd::kVantaPage);
  EXPECT_NE(View().Pages().CurrentPage(), kPageVanta);
}

}  // namespace
}  // namespace kestra
