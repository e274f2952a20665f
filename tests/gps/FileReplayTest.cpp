#include "gps/FileReplay.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/SettingsStore.h"
#include "gps/FixState.h"
#include "gps/GpsLinkSupervisor.h"
#include "gps/LineCollector.h"
#include "gps/NmeaText.h"
#include "gps/SerialChannel.h"
#include "platform/Event.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::Nmea;

TEST(ReplayPaceTest, OneFixPerSecondWhereTheLinesCarryTimesElseOneLinePerTenthSecond) {
  struct Step {
    std::string line;
    int pauseMs;
  };
  const std::vector<Step> untimed = {
      {"$GPGSV,3,1,11,03,03,111,00*74", 0},
      {"$GPGSV,3,2,11,14,25,170,00*70", 100},
      {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39", 100},
      {"$GPRMB,A,,,,,,,,,,,,V*71", 100},
  };
  const std::vector<Step> timed = {
      {"$PGRME,15.0,M,45.0,M,25.0,M*1C", 0},
      {"$GPGSV,3,1,11,03,03,111,00*74", 100},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 100},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", 0},
      {"$GPGSV,3,1,11,03,03,111,00*74", 0},
      {"$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B", 1000},
      {"$GNGGA,123520.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", 0},
      // A gap in the recording still plays as one fix per second.
      {"$GPGGA,124500,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", 1000},
      // No time: not the receiver's clock.
      {"$GPGGA,,,,,,0,00,,,M,,M,,*66", 0},
      {"$GPRMC,1245,A*00", 0},
  };
  // An attitude module with the receiver wired through it: its lines spread over the second.
  std::vector<Step> attitude = {
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 0},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", 0},
      {"$RPY,1.0,2.0,3.0*1A", 100},
      {"$RPY,1.0,2.0,3.0*1A", 100},
      {"$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B", 800},
      {"$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4D", 0},
  };
  // More lines than tenths of a second: the rest go with the last tenth, the fix stays on time.
  for (int i = 0; i < 9; ++i) attitude.push_back({"$RPY,1.0,2.0,3.0*1A", 100});
  attitude.push_back({"$RPY,1.0,2.0,3.0*1A", 0});
  attitude.push_back({"$GPRMC,123521,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 100});
  const std::vector<Step> attitudeOnly = {{"$RPY,1.0,2.0,3.0*1A", 0}, {"$RPY,1.0,2.0,3.0*1A", 100}};
  for (const std::vector<Step>* steps : {&untimed, &timed, &std::as_const(attitude), &attitudeOnly}) {
    ReplayPace pace;
    for (const Step& step : *steps) EXPECT_EQ(pace.PauseBefore(step.line), step.pauseMs) << step.line;
  }
}

class FileReplayTest : public ::testing::Test {
 protected:
  void SetUp() override { SerialChannel::ForgetReceiveActivity(); }

  test::TempFolder dir;
  SettingsStore settings{std::make_unique<ProfileStore>(dir.File("profile.ini"))};
  ManualTickClock clock{1000000};
  SerialChannel channel{&settings, clock};
  test::LineCollector lines;
};

TEST_F(FileReplayTest, TheLinesOfTheFileArriveInOrderAndTheEndIsTold) {
  std::string overlong(400, 'x');
  std::string path = dir.Write("mixed.nmea",
                               "$A1\r\n"
                               "$A2\n"
                               "\n\r\n"
                               "$A3\r" +
                                   overlong + "\n$A4");
  ASSERT_EQ(channel.Open("file:" + path), "");
  EXPECT_EQ(channel.DeviceName(), path);
  EXPECT_TRUE(channel.PortProblem().empty());
  channel.SetListener(&lines);
  channel.StartReader();
  ASSERT_TRUE(lines.WaitFor(4, 10000));
  // The over-long line is dropped by the channel, as from a serial port.
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"$A1", "$A2", "$A3", "$A4"}));
  EXPECT_EQ(channel.PortProblem(), "End of the recording");
  EXPECT_FALSE(channel.Failed()) << "the end of a recording is silence, not a broken port";
  EXPECT_TRUE(channel.Write("$PSRF103\r\n", 10)) << "writes to a recording are dropped";
  channel.Close();
  EXPECT_TRUE(channel.PortProblem().empty());
}

TEST_F(FileReplayTest, AFileThatCannotBeReadIsAPortThatCannotBeOpened) {
  const std::string folder = dir.MakeFolder("folder");
  struct Case {
    std::string setting;
    std::string error;
  };
  const Case cases[] = {
      {"file:" + dir.File("missing.nmea"), "Invalid Port"},
      {"file:" + dir.File("missing/below.nmea"), "Invalid Port"},
      {"file:" + folder, "Port Open Failed=21"},  // EISDIR
      {"file:", "file: needs the path of a recording"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(channel.Open(c.setting), c.error) << c.setting;
    EXPECT_FALSE(channel.IsOpen()) << c.setting;
  }
}

struct QuietHost : GpsHost {};

TEST_F(FileReplayTest, TheSupervisorReplaysARecordingIntoTheFixState) {
  std::string path = dir.Write("fix.nmea",
                               Nmea("GPRMC,120000,A,4530.000,S,16710.000,E,010.0,090.0,010125,,") + "\r\n" +
                                   Nmea("GPGGA,120000,4530.000,S,16710.000,E,1,07,0.9,100.0,M,46.9,M,,") + "\r\n");
  QuietHost host;
  FixState fix(host, clock);
  SerialChannel module(&settings, clock);
  settings.SetString("Options", "Port", "file:" + path, true);
  GpsLinkSupervisor link(channel, module, fix, host, settings, clock);
  EXPECT_EQ(link.PortDescription(true), "file:" + path);

  // Ticks of the display until the fix is there; the replay sends both lines at once. The bound
  // is generous: on a loaded machine the I/O thread may be late.
  std::string status = link.ConnectionStatus(true);
  for (int tick = 0; tick < 600 && fix.FixQuality() == 0; ++tick) {
    clock.Advance(50);
    channel.WaitForFailure(50);  // a bounded pause for the I/O thread; the replay never fails
    link.ProcessGpsInput();
    status = link.ConnectionStatus(true);
  }
  ASSERT_EQ(fix.FixQuality(), 1) << status;
  EXPECT_EQ(status, "");
  FixSnapshot s = fix.Snapshot();
  EXPECT_NEAR(s.gpsPosition.lat * kDegPerRad, -45.5, 1e-9);
  EXPECT_NEAR(s.gpsPosition.lon * kDegPerRad, 167.0 + 10.0 / 60.0, 1e-9);
  EXPECT_EQ(settings.GetString("Options", "Port", ""), "file:" + path) << "a named port is kept as it is";
}

}  // namespace
}  // namespace kestra
