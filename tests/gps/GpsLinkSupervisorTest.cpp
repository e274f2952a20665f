#include "gps/GpsLinkSupervisor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "core/SettingsStore.h"
#include "gps/FixState.h"
#include "gps/NmeaText.h"
#include "gps/PseudoTerminal.h"
#include "gps/SerialChannel.h"
#include "platform/Event.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::Nmea;

struct FakeHost : GpsHost {
  bool simulator = false;
  bool moduleLoaded = false;
  std::string moduleProblem;  // of a library refused at load
  // A "$RPY" line sent after the sentences tells the test they have all been queued.
  Event marker{Event::Mode::kAutoReset};
  bool SimulatorOn() const override { return simulator; }
  bool AttitudeModuleLoaded() const override { return moduleLoaded; }
  std::string AttitudeModuleProblem() const override { return moduleProblem; }
  void HandAttitudeLine(std::string_view) override { marker.Set(); }
};

std::string Rmc(const std::string& lat, const std::string& lon) {
  return Nmea("GPRMC,120000,A," + lat + "," + lon + ",010.0,090.0,010125,,");
}
std::string Gga(const std::string& lat, const std::string& lon, int quality) {
  return Nmea("GPGGA,120000," + lat + "," + lon + "," + std::to_string(quality) + ",08,0.9,100.0,M,46.9,M,,");
}

class GpsLinkSupervisorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SerialChannel::ForgetReceiveActivity();
    // Every COM number points somewhere known, never at a device of the test machine.
    for (int n = 1; n <= 9; ++n) settings.SetString("Ports", "COM" + std::to_string(n), "/nonexistent/com", true);
  }
  void MapPort(int com, const test::PseudoTerminal& pty) {
    settings.SetString("Ports", "COM" + std::to_string(com), pty.SlavePath(), true);
  }
  GpsLinkSupervisor& Supervisor(const std::string& port = "") {
    settings.SetString("Options", "Port", port, true);
    supervisor = std::make_unique<GpsLinkSupervisor>(gps, module, fix, host, settings, clock);
    supervisor->SetLocalGpsd("");  // a gpsd of the test machine stays out of the scan
    return *supervisor;
  }
  // The receiver sends `text`; returns once the channel has queued all of it.
  void Receive(const test::PseudoTerminal& pty, const std::string& text) {
    ASSERT_TRUE(pty.Send(text + "$RPY,0,0,0\r\n"));
    ASSERT_TRUE(host.marker.Wait(5000));
  }

  test::TempFolder dir;
  SettingsStore settings{std::make_unique<ProfileStore>(dir.File("profile.ini"))};
  ManualTickClock clock{1000000};
  FakeHost host;
  FixState fix{host, clock};
  SerialChannel gps{&settings, clock};
  SerialChannel module{&settings, clock};
  std::unique_ptr<GpsLinkSupervisor> supervisor;
};

TEST_F(GpsLinkSupervisorTest, ScanCyclesThroughTheTableAndDwellsLongerEachPass) {
  std::vector<std::unique_ptr<test::PseudoTerminal>> ptys;
  for (int n = 1; n <= 9; ++n) {
    ptys.push_back(std::make_unique<test::PseudoTerminal>());
    MapPort(n, *ptys.back());
  }
  GpsLinkSupervisor& link = Supervisor();
  for (int pass = 0; pass < 2; ++pass) {
    int dwell = GpsLinkSupervisor::kFirstDwellMs + pass * GpsLinkSupervisor::kDwellGrowthMs;
    for (const ScanEntry& entry : GpsLinkSupervisor::kScanTable) {
      std::string expected = "COM" + std::to_string(entry.port) + " " + std::to_string(entry.baud) + " (" +
                             ptys[static_cast<size_t>(entry.port - 1)]->SlavePath() + ")\nNo Gps Rcvr Activity";
      ASSERT_EQ(link.ConnectionStatus(true), expected);
      ASSERT_EQ(gps.Baud(), entry.baud);
      clock.Advance(static_cast<Tick>(dwell - 1));
      ASSERT_EQ(link.ConnectionStatus(true), expected) << "still within the dwell time";
      ASSERT_TRUE(gps.IsOpen());
      clock.Advance(1);
      link.ConnectionStatus(true);
      ASSERT_FALSE(gps.IsOpen()) << "given up after " << dwell << " ms";
    }
  }
  EXPECT_EQ(link.ScanDwellMs(), 3500);
}

TEST_F(GpsLinkSupervisorTest, APortThatCannotBeOpenedIsNotTriedAtItsOtherSpeed) {
  test::PseudoTerminal com4;
  MapPort(4, com4);
  GpsLinkSupervisor& link = Supervisor();
  EXPECT_EQ(link.ConnectionStatus(true), "COM1 9600\nInvalid Port");
  EXPECT_EQ(link.ConnectionStatus(true), "COM2 9600\nInvalid Port");
  EXPECT_EQ(link.ConnectionStatus(true), "COM3 9600\nInvalid Port");
  EXPECT_EQ(link.ConnectionStatus(true), "COM4 9600 (" + com4.SlavePath() + ")\nNo Gps Rcvr Activity")
      << "the device the number stands for is named";
  EXPECT_TRUE(gps.IsOpen());
}

// A port another program holds (gpsd, a terminal program) is passed over, all its speeds at
// once, and the scan finds the receiver on the next.
TEST_F(GpsLinkSupervisorTest, AScanPassesOverAPortAnotherProgramHolds) {
  test::PseudoTerminal held, receiver;
  ASSERT_TRUE(held.HoldExclusively());
  MapPort(1, held);
  MapPort(2, receiver);
  GpsLinkSupervisor& link = Supervisor();
  EXPECT_EQ(link.ConnectionStatus(true), "COM1 9600\nPort already open!\n" + held.SlavePath() +
                                             " is in use by another program: close it or choose another port");
  EXPECT_EQ(link.ConnectionStatus(true), "COM2 9600 (" + receiver.SlavePath() + ")\nNo Gps Rcvr Activity");
  Receive(receiver, Rmc("4807.038,N", "01131.000,E") + "\r\n" + Gga("4807.038,N", "01131.000,E", 1) + "\r\n");
  link.ProcessGpsInput();
  EXPECT_EQ(link.ConnectionStatus(true), "");
  EXPECT_EQ(settings.GetString("Options", "Port", ""), "COM2:,9600,N,8,1");
}

// A FLARM (or any instrument) that sends sentences but no position does not hold the scan: it
// is left after one dwell, without its other speeds, and the receiver behind it is found
// within 10 s of display ticks.
TEST_F(GpsLinkSupervisorTest, TheScanLeavesAPortWithSentencesButNoPosition) {
  test::PseudoTerminal flarm, receiver;
  MapPort(1, flarm);
  MapPort(2, receiver);
  GpsLinkSupervisor& link = Supervisor();
  const std::string pflau = Nmea("PFLAU,2,1,2,1,0,,0,,") + "\r\n";
  Tick elapsed = 0;
  for (; elapsed <= 10000 && link.ConnectionStatus(true) != ""; elapsed += 500) {
    if (gps.IsOpen() && gps.DeviceName() == flarm.SlavePath()) Receive(flarm, pflau);
    if (gps.IsOpen() && gps.DeviceName() == receiver.SlavePath())
      Receive(receiver, Rmc("4807.038,N", "01131.000,E") + "\r\n" + Gga("4807.038,N", "01131.000,E", 1) + "\r\n");
    clock.Advance(500);
    link.ProcessGpsInput();
    if (gps.IsOpen() && gps.DeviceName() == flarm.SlavePath()) {
      EXPECT_EQ(gps.Baud(), 9600) << "not tried at its other speed";
    }
  }
  EXPECT_LE(elapsed, 10000u);
  EXPECT_EQ(link.ConnectionStatus(true), "");
  EXPECT_EQ(gps.DeviceName(), receiver.SlavePath());
}

TEST_F(GpsLinkSupervisorTest, AReceiverFoundByScanningBecomesThePortSetting) {
  test::PseudoTerminal com6;
  MapPort(6, com6);
  GpsLinkSupervisor& link = Supervisor();
  std::string status;
  for (int i = 0; i < 6 && status.rfind("COM6 38400", 0) != 0; ++i) status = link.ConnectionStatus(true);
  ASSERT_EQ(status, "COM6 38400 (" + com6.SlavePath() + ")\nNo Gps Rcvr Activity");
  Receive(com6, Rmc("4807.038,N", "01131.000,E") + "\r\n" + Gga("4807.038,N", "01131.000,E", 1) + "\r\n");
  link.ProcessGpsInput();
  EXPECT_EQ(link.ConnectionStatus(true), "");
  EXPECT_TRUE(link.ConnectedOnce());
  EXPECT_FALSE(link.AwaitingReceiver());
  EXPECT_EQ(settings.GetString("Options", "Port", ""), "COM6:,38400,N,8,1");
}

TEST_F(GpsLinkSupervisorTest, StatusFollowsWhatTheReceiverSends) {
  test::PseudoTerminal pty;
  GpsLinkSupervisor& link = Supervisor(pty.Setting(4800));
  const std::string where = pty.SlavePath() + " 4800\n";
  EXPECT_EQ(link.PortDescription(true), pty.SlavePath() + " 4800");
  EXPECT_EQ(link.ConnectionStatus(true), where + "No Gps Rcvr Activity");
  struct Step {
    std::string sent;
    std::string status;
  };
  const Step steps[] = {
      {"line noise\r\n", where + "Waiting for NMEA Data"},
      {Nmea("GPGSA,A,1,,,,,,,,,,,,,,,") + "\r\n", where + "Waiting for NMEA gprmc or gpvtg"},
      {Rmc("4807.038,N", "01131.000,E") + "\r\n", where + "Waiting for NMEA gpgga"},
      {Gga("4807.038,N", "01131.000,E", 0) + "\r\n", "Locating Satellites"},
      {Gga("4807.038,N", "01131.000,E", 1) + "\r\n", ""},
  };
  for (const Step& step : steps) {
    Receive(pty, step.sent);
    clock.Advance(500);
    link.ProcessGpsInput();
    EXPECT_EQ(link.ConnectionStatus(true), step.status) << step.sent;
  }
  // A receiver in its demonstration mode (the first second of it ends the fix) says so
  // instead of "Locating Satellites".
  for (int second = 0; second < 2; ++second) {
    Receive(pty, Nmea("GPRMC,125106,V,3854.5087,N,07726.4523,W,0.0,0.0,241011,10.5,W,S") + "\r\n" +
                     Nmea("GPGGA,125106,3854.5087,N,07726.4523,W,8,10,2.0,268.8,M,-33.9,M,,") + "\r\n");
    clock.Advance(500);
    link.ProcessGpsInput();
  }
  EXPECT_EQ(link.ConnectionStatus(true), "RECEIVER IN SIMULATOR MODE");
  // The receiver goes quiet: the fix is reset after 5 s, and with no bytes since, the
  // status is back at the first row.
  for (int i = 0; i < 10; ++i) {
    clock.Advance(500);
    link.ProcessGpsInput();
  }
  EXPECT_EQ(fix.FixQuality(), 0);
  EXPECT_EQ(link.ConnectionStatus(true), where + "No Gps Rcvr Activity");
  EXPECT_TRUE(gps.IsOpen()) << "a fixed port is never closed for silence";
}

TEST_F(GpsLinkSupervisorTest, AnUnpluggedReceiverOnAFixedPortIsOpenedAgain) {
  auto before = std::make_unique<test::PseudoTerminal>();
  // The port is a device name of its own that goes with the receiver, as /dev/ttyUSB0 does.
  // (The pty's own name could be handed to another test's pty once it is closed.)
  test::TempFolder devices;
  const std::string device = devices.File("ttyUSB0");
  ASSERT_EQ(::symlink(before->SlavePath().c_str(), device.c_str()), 0);
  settings.SetString("Ports", "COM2", device, true);
  GpsLinkSupervisor& link = Supervisor("COM2:,9600,N,8,1");
  ASSERT_EQ(link.ConnectionStatus(true), "COM2 9600 (" + device + ")\nNo Gps Rcvr Activity");
  Receive(*before, Rmc("4807.038,N", "01131.000,E") + "\r\n" + Gga("4807.038,N", "01131.000,E", 1) + "\r\n");
  link.ProcessGpsInput();
  ASSERT_EQ(link.ConnectionStatus(true), "");

  before.reset();  // unplugged: the device goes away
  ::unlink(device.c_str());
  ASSERT_TRUE(gps.WaitForFailure(5000));
  EXPECT_EQ(link.ConnectionStatus(true), "COM2 9600\nInvalid Port");
  EXPECT_FALSE(gps.IsOpen());
  EXPECT_EQ(fix.FixQuality(), 0);

  test::PseudoTerminal after;  // plugged in again, under a new device name
  MapPort(2, after);
  EXPECT_EQ(link.ConnectionStatus(true), "COM2 9600 (" + after.SlavePath() + ")\nNo Gps Rcvr Activity");
  Receive(after, Rmc("4807.038,N", "01131.000,E") + "\r\n" + Gga("4807.038,N", "01131.000,E", 1) + "\r\n");
  link.ProcessGpsInput();
  EXPECT_EQ(link.ConnectionStatus(true), "");
}

TEST_F(GpsLinkSupervisorTest, ReceiverSetupIsWrittenOnceAndOnlyWhereItApplies) {
  struct Case {
    const char* what;
    int baud;
    std::string lat, lon;
    std::string written;
  };
  const std::string waas = "$PSRF151,01*0F\r\n", rate = "$PSRF103,05,00,00,01*21\r\n";
  const Case cases[] = {
      {"40 N 100 W at 38400", 38400, "4000.000,N", "10000.000,W", waas + rate},
      {"10 E at 38400", 38400, "4000.000,N", "01000.000,E", rate},
      {"southern hemisphere", 38400, "4000.000,S", "10000.000,W", ""},
      {"4800 baud", 4800, "4000.000,N", "10000.000,W", ""},
  };
  for (const Case& c : cases) {
    test::PseudoTerminal pty;
    MapPort(1, pty);
    FixState f(host, clock);
    SerialChannel channel(&settings, clock);
    settings.SetString("Options", "Port", "COM1:," + std::to_string(c.baud) + ",N,8,1", true);
    GpsLinkSupervisor link(channel, module, f, host, settings, clock);
    ASSERT_NE(link.ConnectionStatus(true).find("No Gps Rcvr Activity"), std::string::npos) << c.what;
    for (int i = 0; i < 2; ++i) {
      f.AcceptLine(Rmc(c.lat, c.lon));
      f.AcceptLine(Gga(c.lat, c.lon, 1));
      link.ProcessGpsInput();
    }
    EXPECT_TRUE(link.SetupSent()) << c.what;
    link.WriteToReceiver("MARK");
    EXPECT_EQ(pty.ReceiveUntil("MARK"), c.written + "MARK") << c.what;
  }
}

TEST_F(GpsLinkSupervisorTest, SimulatorNeedsNoReceiver) {
  GpsLinkSupervisor& link = Supervisor();
  host.simulator = true;
  EXPECT_EQ(link.ConnectionStatus(true), "");
  EXPECT_FALSE(gps.IsOpen());
  EXPECT_FALSE(link.AwaitingReceiver());
}

TEST_F(GpsLinkSupervisorTest, AReceiverWiredThroughTheAttitudeModuleIsWatchedThere) {
  test::PseudoTerminal pty;
  host.moduleLoaded = true;
  settings.SetString("Options", "PortGyro", pty.SlavePath(), true);
  settings.SetString("Options", "BaudGyro", "9600", true);
  settings.SetInt("Options", "ViaGyro", 1, true);
  settings.SetInt("Options", "GyroConn", 1, true);
  GpsLinkSupervisor& link = Supervisor("COM1:,4800,N,8,1");

  EXPECT_EQ(link.ConnectionStatus(true), pty.SlavePath() + " 9600\nNo Gps Rcvr Activity");
  EXPECT_TRUE(module.IsOpen());
  EXPECT_FALSE(gps.IsOpen()) << "the GPS port is not used";
  Receive(pty, Rmc("4807.038,N", "01131.000,E") + "\r\n" + Gga("4807.038,N", "01131.000,E", 1) + "\r\n");
  link.ProcessGpsInput();
  EXPECT_EQ(link.ConnectionStatus(true), "");

  settings.SetString("Options", "PortGyro", "/nope", true);
  module.Close();
  EXPECT_EQ(link.ConnectionStatus(true), "Vanta Port Open Error\nInvalid Port!");
}

TEST_F(GpsLinkSupervisorTest, AnAttitudeModuleThatCannotBeUsedLeavesTheReceiverAlone) {
  // The attitude library is beside the program and the module switched on, but no module is
  // set up or plugged in; the receiver has its own port.
  test::PseudoTerminal pty;
  host.moduleLoaded = true;
  settings.SetInt("Options", "GyroConn", 1, true);
  MapPort(1, pty);
  for (const char* modulePort : {"", "/nope"}) {
    settings.SetString("Options", "PortGyro", modulePort, true);
    settings.SetInt("Options", "ViaGyro", 0, true);
    GpsLinkSupervisor& link = Supervisor("COM1:,4800,N,8,1");
    // The receiver's port is watched; a module port that is set but fails is told first.
    const std::string status = link.ConnectionStatus(true);
    const std::string expected = std::string(*modulePort ? "Vanta Port Open Error\nInvalid Port!\n" : "") +
                                 "COM1 4800 (" + pty.SlavePath() + ")\nNo Gps Rcvr Activity";
    EXPECT_EQ(status, expected) << "module port '" << modulePort << "'";
    EXPECT_TRUE(gps.IsOpen());
    EXPECT_FALSE(module.IsOpen());
    Receive(pty, Rmc("4807.038,N", "01131.000,E") + "\r\n" + Gga("4807.038,N", "01131.000,E", 1) + "\r\n");
    link.ProcessGpsInput();
    EXPECT_EQ(link.ConnectionStatus(true), "") << "the fix arrives without the module";
    supervisor.reset();
    gps.Close();
    fix.Reset();
  }
}

TEST_F(GpsLinkSupervisorTest, ALibraryRefusedAtLoadIsToldWhileTheModuleIsOnAndTheReceiverCarriesOn) {
  // The library beside the program was refused (a wrong version, say): the module's port is
  // not used, and the receiver's own port is watched, wired through the module or not.
  test::PseudoTerminal pty, modulePty;
  host.moduleLoaded = false;
  host.moduleProblem = "Wrong version\nUpdate this program!";
  MapPort(1, pty);
  settings.SetString("Options", "PortGyro", modulePty.SlavePath(), true);
  settings.SetString("Options", "BaudGyro", "115200", true);
  for (int viaGyro : {0, 1}) {
    SCOPED_TRACE(viaGyro ? "ViaGyro" : "own port");
    settings.SetInt("Options", "ViaGyro", viaGyro, true);
    settings.SetInt("Options", "GyroConn", 1, true);
    GpsLinkSupervisor& link = Supervisor("COM1:,4800,N,8,1");
    EXPECT_EQ(link.ConnectionStatus(true),
              "Wrong version\nUpdate this program!\nCOM1 4800 (" + pty.SlavePath() + ")\nNo Gps Rcvr Activity");
    EXPECT_FALSE(module.IsOpen());
    EXPECT_TRUE(gps.IsOpen());
    // Switched off, the module is not mentioned.
    settings.SetInt("Options", "GyroConn", 0, true);
    EXPECT_EQ(link.ConnectionStatus(true), "COM1 4800 (" + pty.SlavePath() + ")\nNo Gps Rcvr Activity");
    Receive(pty, Rmc("4807.038,N", "01131.000,E") + "\r\n" + Gga("4807.038,N", "01131.000,E", 1) + "\r\n");
    link.ProcessGpsInput();
    settings.SetInt("Options", "GyroConn", 1, true);
    EXPECT_EQ(link.ConnectionStatus(true), "") << "with a fix the status screen goes";
    supervisor.reset();
    gps.Close();
    fix.Reset();
  }
}

TEST_F(GpsLinkSupervisorTest, TheAttitudeModuleIsOffUntilSwitchedOnAndNamedWhenItHoldsThePort) {
  test::PseudoTerminal pty;
  host.moduleLoaded = true;
  MapPort(1, pty);
  settings.SetString("Options", "PortGyro", "COM1", true);
  settings.SetString("Options", "BaudGyro", "115200", true);
  {
    // Out of the box the module's port is not opened, so the receiver on COM1 gets it.
    GpsLinkSupervisor& link = Supervisor("COM1:,4800,N,8,1");
    EXPECT_EQ(link.ConnectionStatus(true), "COM1 4800 (" + pty.SlavePath() + ")\nNo Gps Rcvr Activity");
    EXPECT_FALSE(module.IsOpen());
    EXPECT_TRUE(gps.IsOpen());
    supervisor.reset();
    gps.Close();
  }
  // Switched on over the receiver's port, the module takes it; the status says who holds it.
  settings.SetInt("Options", "GyroConn", 1, true);
  GpsLinkSupervisor& link = Supervisor("COM1:,4800,N,8,1");
  EXPECT_EQ(link.ConnectionStatus(true),
            "COM1 4800\nPort already open!\nCOM1 is the attitude module's port: choose another in "
            "Preferences, Plug-In");
  EXPECT_TRUE(module.IsOpen());
  EXPECT_FALSE(gps.IsOpen());
  module.Close();
}

}  // namespace
}  // namespace kestra
