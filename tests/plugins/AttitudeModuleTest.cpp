// The attitude module inside the document: its own port, its sentences to the library on the
// display tick, the receiver wired through it, and the reset.
#include <gtest/gtest.h>

#include <cstring>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "core/ProcessState.h"
#include "core/SettingsStore.h"
#include "gps/NmeaText.h"
#include "gps/PseudoTerminal.h"
#include "gps/SerialChannel.h"
#include "nav/CKestraDoc.h"
#include "platform/Clock.h"
#include "platform/ProfileStore.h"
#include "plugins/TestPlugins.h"
#include "plugins/VantaModule.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::Nmea;
using test::TestPluginCount;
using test::TestPluginFolder;
using test::TestPluginLastMessage;

// Polls until `done` holds; the guard only keeps a broken build from hanging.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

class AttitudeModuleTest : public ::testing::Test {
 protected:
  AttitudeModuleTest() : settings_(std::make_unique<ProfileStore>(dir_.File("profile.ini"))) {}
  ~AttitudeModuleTest() override {
    doc_.reset();
    ProcessState::Get().gyroConnected.store(0);
  }

  // `modulePort`: the module's port; empty for the pseudo-terminal.
  void Start(bool viaGyro, const std::string& variant = "good", int gyroConn = 1, std::string modulePort = {}) {
    ASSERT_TRUE(pty_.Ok());
    SerialChannel::ForgetReceiveActivity();
    // A receiver port that does not exist, so no real port of this machine is touched.
    settings_.SetString("Options", "Port", "/dev/kestra-test-no-such-port:,4800,N,8,1", false);
    settings_.SetString("Options", "PortGyro", modulePort.empty() ? pty_.SlavePath() : modulePort, false);
    settings_.SetString("Options", "BaudGyro", "115200", false);
    settings_.SetInt("Options", "GyroConn", gyroConn, false);
    settings_.SetInt("Options", "ViaGyro", viaGyro ? 1 : 0, false);
    viaGyro_ = viaGyro;
    module_ = std::make_unique<VantaModule>(test::TestPluginSetup(TestPluginFolder(variant)));
    doc_ = std::make_unique<CKestraDoc>(host_, settings_, clock_, std::string(), dir_.Path());
    doc_->SetAttitudeModule(module_.get());
  }

  // Sends lines on the module's port and waits until the document has seen all those that
  // pass the port's filter: the attitude lines, and the receiver's with ViaGyro.
  void Send(const std::vector<std::string>& lines) {
    uint64_t before = doc_->Fix().LinesSeen();
    std::string bytes;
    size_t passing = 0;
    for (const std::string& l : lines) {
      bytes += l + "\r\n";
      if (viaGyro_ || l.rfind("$RPY,", 0) == 0) ++passing;
    }
    ASSERT_TRUE(pty_.Send(bytes));
    ASSERT_TRUE(WaitFor([&] { return doc_->Fix().LinesSeen() >= before + passing; }));
  }
  int Count(const char* name) const { return TestPluginCount(*module_, name); }

  test::TempFolder dir_;
  SettingsStore settings_;
  test::RecordingHost host_;
  ManualTickClock clock_{1};
  test::PseudoTerminal pty_;
  std::unique_ptr<VantaModule> module_;  // outlives the document, as in the program
  std::unique_ptr<CKestraDoc> doc_;
  bool viaGyro_ = false;
};

TEST_F(AttitudeModuleTest, SentencesReachTheLibraryOnTheTickWhileItsPageIsShown) {
  Start(false);
  doc_->ConnectionStatus(true);
  ASSERT_EQ(doc_->ConnectionStatus(true).find("Vanta Port Open Error"), std::string::npos);
  doc_->SetAttitudePageShown(true);
  Send({"$RPY,12.5,-3.0,90.0*00", "$RPY,13.0,-3.5,91.0*00"});
  // Nothing reaches the library from the serial thread; the tick hands both over in order.
  EXPECT_EQ(Count("TestMessageCount"), 0);
  doc_->ProcessGpsInput();
  EXPECT_EQ(Count("TestMessageCount"), 2);
  EXPECT_EQ(TestPluginLastMessage(*module_), "$RPY,13.0,-3.5,91.0*00");

  // Off its page the module's sentences are not wanted.
  doc_->SetAttitudePageShown(false);
  Send({"$RPY,40.0,0.0,0.0*00"});
  doc_->ProcessGpsInput();
  EXPECT_EQ(Count("TestMessageCount"), 2);

  // Nor with the module switched off.
  doc_->SetAttitudePageShown(true);
  ProcessState::Get().gyroConnected.store(0);
  Send({"$RPY,41.0,0.0,0.0*00"});
  doc_->ProcessGpsInput();
  EXPECT_EQ(Count("TestMessageCount"), 2);
  ProcessState::Get().gyroConnected.store(1);

  // Receiver sentences on the module's port are not for the library.
  Send({Nmea("GPGGA,120000,4730.000,N,00830.000,E,1,08,1.0,500.0,M,47.0,M,,"), "$RPY,5.0,1.0,2.0*00"});
  doc_->ProcessGpsInput();
  EXPECT_EQ(Count("TestMessageCount"), 3);
  EXPECT_EQ(TestPluginLastMessage(*module_), "$RPY,5.0,1.0,2.0*00");
}

TEST_F(AttitudeModuleTest, ReceiverThroughTheModuleFeedsTheFixOnlyWithViaGyro) {
  const std::vector<std::string> receiver = {
      Nmea("GPRMC,120000,A,4730.000,N,00830.000,E,95.0,45.0,181226,1.0,E"),
      Nmea("GPGGA,120000,4730.000,N,00830.000,E,1,08,1.0,500.0,M,47.0,M,,")};
  for (bool viaGyro : {false, true}) {
    SCOPED_TRACE(viaGyro ? "ViaGyro on" : "ViaGyro off");
    doc_.reset();
    Start(viaGyro);
    doc_->ConnectionStatus(true);
    std::vector<std::string> lines = receiver;
    lines.push_back("$RPY,0,0,0*00");  // always passes: once it is seen, so are the others
    Send(lines);
    doc_->ProcessGpsInput();
    EXPECT_EQ(doc_->HasFix(false) != 0, viaGyro);
    if (viaGyro) {
      EXPECT_NEAR(doc_->CurrentPosition().lat * kDegPerRad, 47.5, 1e-6);
      EXPECT_NEAR(doc_->GroundSpeed(), 95.0, 1e-9);
      // The status comes from the module's port, which has a fix.
      EXPECT_EQ(doc_->ConnectionStatus(true), "");
    }
  }
}

TEST_F(AttitudeModuleTest, ARecordingAsTheModulesPortDrivesTheFixAndTheLibrary) {
  Start(true, "good", 1, std::string("file:") + KESTRA_TEST_DATA + "/attitude/turn.nmea");
  doc_->SetAttitudePageShown(true);
  ASSERT_EQ(doc_->ConnectionStatus(true).find("Vanta Port Open Error"), std::string::npos);
  // The first fix goes out at once, its attitude lines a tenth of a second apart.
  ASSERT_TRUE(WaitFor([&] {
    doc_->ProcessGpsInput();
    return doc_->HasFix(false) != 0 && Count("TestMessageCount") >= 2;
  }));
  EXPECT_NEAR(doc_->GroundSpeed(), 110.0, 1e-9);
  EXPECT_EQ(TestPluginLastMessage(*module_).rfind("$RPY,0.0,", 0), 0u);
  EXPECT_EQ(doc_->ConnectionStatus(true), "");
}

TEST_F(AttitudeModuleTest, ResetWritesRToTheModuleAndTellsTheLibrary) {
  Start(false);
  doc_->ConnectionStatus(true);
  doc_->ResetAttitudeModule();
  EXPECT_EQ(pty_.ReceiveUntil("R"), "R");
  EXPECT_EQ(Count("TestResetCount"), 1);
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(AttitudeModuleTest, ResetWithoutAnOpenPortFails) {
  Start(false);  // the port is opened only by the link supervision, which has not run
  doc_->ResetAttitudeModule();
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "Reset Failed!");
  EXPECT_EQ(host_.messages[0].title, "Vanta");
  EXPECT_EQ(host_.messages[0].icon, DocumentHost::Icon::kStop);
  EXPECT_EQ(Count("TestResetCount"), 0);
}

TEST_F(AttitudeModuleTest, AWrongVersionIsReportedAndThePortStaysClosed) {
  struct Case {
    const char* variant;
    const char* status;
  };
  for (const Case& c : {Case{"old", "Wrong version\nUpdate plug-in module!"},
                        Case{"new", "Wrong version\nUpdate this program!"},
                        Case{"noversion", "Invalid plug-in module!"}}) {
    SCOPED_TRACE(c.variant);
    doc_.reset();
    Start(false, c.variant);
    // Told first on the status screen; the receiver's own port is still looked after.
    const std::string status = doc_->ConnectionStatus(true);
    EXPECT_EQ(status.substr(0, std::strlen(c.status)), c.status) << status;
    doc_->ResetAttitudeModule();  // the port was never opened
    ASSERT_FALSE(host_.messages.empty());
    EXPECT_EQ(host_.messages.back().text, "Reset Failed!");
  }
}

TEST_F(AttitudeModuleTest, AMissingLibraryLeavesThePageAwayAndThePortClosed) {
  settings_.SetString("Options", "PortGyro", pty_.SlavePath(), false);
  module_ = std::make_unique<VantaModule>(test::TestPluginSetup(dir_.Path()));  // no library there
  doc_ = std::make_unique<CKestraDoc>(host_, settings_, clock_, std::string(), dir_.Path());
  doc_->SetAttitudeModule(module_.get());
  EXPECT_FALSE(doc_->AttitudeModuleConnected());
  doc_->ConnectionStatus(true);
  doc_->ResetAttitudeModule();
  ASSERT_EQ(host_.messages.size(), 1u);  // the module's port was not opened
  EXPECT_EQ(host_.messages[0].text, "Reset Failed!");
}

}  // namespace
}  // namespace kestra
