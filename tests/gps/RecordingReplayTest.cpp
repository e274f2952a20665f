#include <gtest/gtest.h>

#include "core/SettingsStore.h"
#include "gps/FixState.h"
#include "gps/LineCollector.h"
#include "gps/PseudoTerminal.h"
#include "gps/SerialChannel.h"
#include "platform/AtomicFile.h"
#include "platform/Event.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// What the last sentences of each recording say, read off the files by hand.
struct Recording {
  const char* file;
  double latDeg, lonDeg;
  double speedKt;
  double trackTrueDeg;
  int altitudeFt;
  int fixQuality;
  int satellitesUsed;
};

double Deg(int degrees, double minutes) { return degrees + minutes / 60.0; }

const Recording kRecordings[] = {
    // The receiver's demonstration mode: status V in every RMC, quality 8 (simulation) in every
    // GGA. No fix; the position of the GGA is kept.
    {"GPSmap-76S.nmea", Deg(38, 54.5087), -Deg(77, 26.4523), 0.0, 0.0, 881, 0, 10},
    {"bn-9015.nmea", Deg(52, 0.8514), Deg(4, 21.7851), 0.0, 0.0, 25, 1, 9},
    {"ch-4701.nmea", Deg(53, 56.21592), Deg(27, 34.86643), 0.0, 252.7, 838, 1, 5},
    {"com-1289.nmea", Deg(48, 6.3732), -Deg(1, 38.6216), 0.0, 266.5, 138, 1, 10},
    {"eXplorist210.nmea", Deg(53, 13.2227), Deg(6, 34.4228), 0.0, 0.0, 0, 1, 5},
    {"foretrex-201.nmea", Deg(55, 4.4344), Deg(10, 25.5384), 0.0, 0.0, -29, 2, 0},
    {"garmin25lp.nmea", Deg(42, 21.3898), Deg(13, 22.0780), 0.0, 0.0, 2447, 1, 3},
    {"garmin48.nmea", -Deg(45, 27.458), Deg(167, 9.165), 0.0, 94.5, 41, 1, 5},
};

struct MarkerHost : GpsHost {
  Event marker{Event::Mode::kAutoReset};
  void HandAttitudeLine(std::string_view) override { marker.Set(); }
};

class RecordingReplayTest : public ::testing::TestWithParam<Recording> {};

TEST_P(RecordingReplayTest, ThroughAPseudoTerminalIntoChannelAndParser) {
  const Recording& r = GetParam();
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(std::string(KESTRA_TEST_DATA) + "/nmea/" + r.file, bytes));

  test::TempFolder dir;
  SettingsStore settings(std::make_unique<ProfileStore>(dir.File("profile.ini")));
  ManualTickClock clock(10000);
  MarkerHost host;
  FixState fix(host, clock);
  test::LineCollector lines(&fix);
  test::PseudoTerminal pty;
  SerialChannel channel(&settings, clock);
  ASSERT_EQ(channel.Open(pty.Setting(4800)), "");
  channel.SetListener(&lines);
  channel.StartReader();

  // One receiver line at a time, each followed by an attitude line that tells us it has been
  // handled; a display tick after each, as at 4800 baud.
  size_t start = 0, sentences = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    end = end == std::string::npos ? bytes.size() : end + 2;
    std::string record = bytes.substr(start, end - start);
    start = end;
    if (record.find("$GP") != std::string::npos) ++sentences;
    ASSERT_TRUE(pty.Send(record + "$RPY,0,0,0\r\n"));
    ASSERT_TRUE(host.marker.Wait(5000)) << record;
    clock.Advance(100);
    fix.ProcessGpsInput();
  }
  size_t delivered = 0;
  for (const std::string& line : lines.Lines()) delivered += line.rfind("$GP", 0) == 0;
  // The comment lines end in LF alone and so run into the first sentence.
  EXPECT_GE(delivered + 1, sentences);

  FixSnapshot s = fix.Snapshot();
  ASSERT_TRUE(s.gpsPosition.IsValid());
  EXPECT_NEAR(s.gpsPosition.lat * kDegPerRad, r.latDeg, 1e-9);
  EXPECT_NEAR(s.gpsPosition.lon * kDegPerRad, r.lonDeg, 1e-9);
  EXPECT_DOUBLE_EQ(s.groundSpeedKt, r.speedKt);
  EXPECT_NEAR(fix.TrueFromMagnetic(s.trackMag), r.trackTrueDeg, 1e-9);
  EXPECT_EQ(s.gpsAltitudeFt, r.altitudeFt);
  EXPECT_EQ(s.fixQuality, r.fixQuality);
  EXPECT_EQ(s.satellitesUsed, r.satellitesUsed);
}

INSTANTIATE_TEST_SUITE_P(Receivers, RecordingReplayTest, ::testing::ValuesIn(kRecordings),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace kestra
