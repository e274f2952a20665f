#include "gps/FixState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "gps/NmeaText.h"
#include "gps/ReceiverLink.h"
#include "gps/SatelliteWord.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::Nmea;

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

struct FakeHost : GpsHost {
  bool simulator = false;
  bool ignoreMagVar = false;
  double magVarDatabase = kNoAngle;
  std::vector<std::string> attitudeLines;
  bool SimulatorOn() const override { return simulator; }
  double MagVarDatabase() const override { return magVarDatabase; }
  bool IgnoreMagVar() const override { return ignoreMagVar; }
  void HandAttitudeLine(std::string_view line) override { attitudeLines.emplace_back(line); }
};

struct FakeLink : ReceiverLink {
  int ggaCount = 0;
  std::string written;
  void AfterGgaStored() override { ++ggaCount; }
  void WriteToReceiver(std::string_view bytes) override { written.append(bytes); }
};

class FixStateTest : public ::testing::Test {
 protected:
  FixStateTest() { fix.SetReceiverLink(&link); }
  // Feeds lines as the channel would and runs one display tick.
  void Tick(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) fix.AcceptLine(line);
    fix.ProcessGpsInput();
  }
  static double Deg(double rad) { return rad * kDegPerRad; }

  FakeHost host;
  FakeLink link;
  ManualTickClock clock{50000};
  FixState fix{host, clock};
};

TEST_F(FixStateTest, RmcGivesPositionSpeedVariationAndMagneticTrack) {
  Tick({kRmc});
  FixSnapshot s = fix.Snapshot();
  EXPECT_NEAR(Deg(s.gpsPosition.lat), 48.1173, 1e-9);
  EXPECT_NEAR(Deg(s.gpsPosition.lon), 11.0 + 31.0 / 60.0, 1e-9);
  EXPECT_TRUE(s.positionFromRmc);
  EXPECT_DOUBLE_EQ(s.groundSpeedKt, 22.4);
  EXPECT_DOUBLE_EQ(s.magVarReceiver, 3.1);
  EXPECT_NEAR(s.trackMag, 87.5, 1e-9);
  EXPECT_NEAR(fix.TrueFromMagnetic(s.trackMag), 84.4, 1e-9);
  EXPECT_EQ(s.sentenceFlags, FixState::kGoodChecksum | FixState::kRmcOrVtgAccepted);
}

TEST_F(FixStateTest, RmcNotLockedOnlyMarksTheKind) {
  Tick({Nmea("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W")});
  FixSnapshot s = fix.Snapshot();
  EXPECT_EQ(s.sentenceFlags & FixState::kRmcOrVtgAccepted, FixState::kRmcOrVtgAccepted);
  EXPECT_FALSE(s.gpsPosition.IsValid());
  EXPECT_EQ(s.groundSpeedKt, kNoAngle);
  EXPECT_EQ(s.trackMag, kNoAngle);
  EXPECT_EQ(s.magVarReceiver, kNoAngle);
}

TEST_F(FixStateTest, VariationSourcesForTheMagneticTrack) {
  const std::string noVariation = Nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,");
  const std::string eastVariation = Nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,350.0,230394,012.0,E");
  struct Case {
    const char* what;
    std::string sentence;
    double database;
    bool ignore;
    double magVar;
    double track;
  };
  const Case cases[] = {
      {"no receiver variation, database 2.5 W", noVariation, 2.5, false, kNoAngle, 86.9},
      {"no variation anywhere", noVariation, kNoAngle, false, kNoAngle, 84.4},
      {"east variation, wraps below 360", eastVariation, kNoAngle, false, -12.0, 338.0},
      {"receiver variation ignored", kRmc, -4.0, true, 3.1, 80.4},
  };
  for (const Case& c : cases) {
    FakeHost h;
    h.magVarDatabase = c.database;
    h.ignoreMagVar = c.ignore;
    FixState f(h, clock);
    f.AcceptLine(c.sentence);
    f.ProcessGpsInput();
    EXPECT_EQ(f.MagVarReceiver(), c.magVar) << c.what;
    EXPECT_NEAR(f.TrackMag(), c.track, 1e-9) << c.what;
    EXPECT_NEAR(f.TrueFromMagnetic(f.TrackMag()), c.sentence == eastVariation ? 350.0 : 84.4, 1e-9) << c.what;
  }
  EXPECT_EQ(fix.TrackMagnetic(kNoAngle), kNoAngle);
}

TEST_F(FixStateTest, VtgSpeedFromKnotsOrKilometres) {
  Tick({Nmea("GPVTG,054.7,T,034.4,M,,N,036.0,K")});
  EXPECT_NEAR(fix.GroundSpeedKt(), 19.4384448, 1e-6);
  EXPECT_NEAR(fix.TrackMag(), 54.7, 1e-9) << "the receiver's own magnetic track is not used";
  Tick({Nmea("GPVTG,,T,,M,005.5,N,010.2,K")});
  EXPECT_DOUBLE_EQ(fix.GroundSpeedKt(), 5.5);
  EXPECT_NEAR(fix.TrackMag(), 54.7, 1e-9) << "an empty track keeps the last one";
}

TEST_F(FixStateTest, GgaFixCountsOnlyAfterRmcOrVtg) {
  Tick({kGga});
  EXPECT_EQ(fix.FixQuality(), 0) << "no RMC or VTG yet";
  EXPECT_TRUE(fix.GpsPosition().IsValid()) << "GGA gives the position while RMC has none";
  EXPECT_EQ(fix.SatellitesUsed(), 8);
  EXPECT_EQ(fix.GpsAltitudeFt(), 1789) << "545.4 m truncated";
  Tick({kRmc, kGga});
  EXPECT_EQ(fix.FixQuality(), 1);
  EXPECT_EQ(fix.HasFix(false), 1);
  EXPECT_FALSE(fix.IsDifferentialFix());
  EXPECT_EQ(link.ggaCount, 2) << "the receiver set-up is offered every GGA";
  // RMC holds the position: a GGA elsewhere does not move it.
  GeoPoint held = fix.GpsPosition();
  Tick({Nmea("GPGGA,123520,5000.000,N,00100.000,W,2,09,0.9,-10.0,M,46.9,M,,")});
  EXPECT_EQ(fix.GpsPosition(), held);
  EXPECT_TRUE(fix.IsDifferentialFix());
  EXPECT_EQ(fix.GpsAltitudeFt(), -32);
}

TEST_F(FixStateTest, ThreeDimensionalFixNeedsGsaAndThreeSatellites) {
  Tick({kRmc, kGga, Nmea("GPGSA,A,2,04,05,09,,,,,,,,,,2.5,1.3,2.1")});
  EXPECT_EQ(fix.HasFix(true), 0);
  Tick({kRmc, kGga, Nmea("GPGSA,A,3,04,05,09,,,,,,,,,,2.5,1.3,2.1")});
  EXPECT_EQ(fix.HasFix(true), 1);
  host.simulator = true;
  fix.Reset();
  EXPECT_EQ(fix.HasFix(true), 1) << "the simulator always has a fix";
}

// Every sentence type is read whatever its talker: GPS, any multi-constellation receiver, the
// single-constellation receivers and talkers not yet assigned. What is no talker is not read.
TEST_F(FixStateTest, EverySentenceTypeIsReadWhateverTheTalker) {
  const char* const talkers[] = {"GP", "GN", "GL", "GA", "GB", "BD", "GQ", "GI", "QZ", "ZZ"};
  for (const char* talker : talkers) {
    const std::string t = talker;
    FakeHost h;
    ManualTickClock c(50000);
    FixState f(h, c);
    f.RequestSatellites();
    // One line per type; each leaves its own mark on the fix state.
    f.AcceptLine(Nmea(t + "VTG,054.7,T,034.4,M,005.5,N,010.2,K"));
    f.ProcessGpsInput();
    EXPECT_DOUBLE_EQ(f.GroundSpeedKt(), 5.5) << t << "VTG";
    f.AcceptLine(Nmea(t + "RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
    f.AcceptLine(Nmea(t + "GGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    f.AcceptLine(Nmea(t + "GSA,A,3,12,,,,,,,,,,,,2.5,1.3,2.1"));
    f.AcceptLine(Nmea(t + "GSV,1,1,01,12,45,100,30"));
    f.ProcessGpsInput();
    EXPECT_DOUBLE_EQ(f.GroundSpeedKt(), 22.4) << t << "RMC";
    EXPECT_NEAR(Deg(f.GpsPosition().lat), 48.1173, 1e-9) << t << "RMC";
    EXPECT_EQ(f.FixQuality(), 1) << t << "GGA";
    EXPECT_EQ(f.GpsAltitudeFt(), 1789) << t << "GGA";
    EXPECT_TRUE(f.Fix3D()) << t << "GSA";
    EXPECT_EQ(SatelliteWord::Prn(f.RequestSatellites()[0]), 12) << t << "GSV";
    EXPECT_TRUE(SatelliteWord::Used(f.RequestSatellites()[0])) << t << "GSA";
  }
  // Not a talker and a type: digits, one letter too many or too few, a proprietary sentence
  // no table line names.
  for (const char* id : {"G1RMC", "GPRMCX", "GRMC", "PGRMC", "PGRME"}) {
    test::TempFolder folder;
    folder.Write("kestra.txt", "");
    FixState f(host, clock, folder.Path());
    const std::string line = Nmea(std::string(id) + ",123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    f.AcceptLine(line);
    EXPECT_TRUE(f.QueuedSentences().empty()) << id;
    f.WriteTrace();
    EXPECT_THAT(folder.Read("kestra1.txt"), ::testing::EndsWith(": not used\r\n")) << id;
  }
}

TEST_F(FixStateTest, LineChecks) {
  std::string badChecksum = kRmc;
  badChecksum.back() = 'B';
  std::string lower = kRmc.substr(0, kRmc.size() - 2) + "6a";
  struct Case {
    std::string line;
    bool queued;
    const char* trace;
  };
  const Case cases[] = {
      {lower, true, " ok (delta 0)"},
      {kRmc.substr(0, kRmc.size() - 1), false, " no checksum"},
      {kRmc + " ", false, " no checksum"},
      {kRmc.substr(0, kRmc.size() - 2) + "G1", false, " no checksum"},
      {badChecksum, false, " checksum failed"},
      {Nmea("GPRMC,1\t2,A"), false, " non-ascii chars"},
      {Nmea("GPRMC,{,A"), false, " non-ascii chars"},
      {Nmea("GPRMC,~,A"), false, " non-ascii chars"},
      {Nmea("GPRMC,\xB0,A"), false, " non-ascii chars"},
      {Nmea("PGRME,9.1,M,15.0,M,12.0,M"), false, " not used"},
      {Nmea("gpgga,1,2") + "\rtrailing", true, " ok (delta 0)"},
      {"no dollar at all", false, nullptr},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    folder.Write("kestra.txt", "");
    FixState f(host, clock, folder.Path());
    f.AcceptLine(c.line);
    EXPECT_EQ(f.QueuedSentences().size(), c.queued ? 1u : 0u) << c.line;
    EXPECT_EQ((f.SentenceFlags() & FixState::kGoodChecksum) != 0, c.queued || std::string(c.trace ? c.trace : "") == " not used") << c.line;
    std::string written = f.WriteTrace();
    if (!c.trace) {
      EXPECT_EQ(written, "") << c.line;
      continue;
    }
    EXPECT_EQ(written, folder.File("kestra1.txt"));
    std::string text = folder.Read("kestra1.txt");
    EXPECT_THAT(text, ::testing::EndsWith(std::string(":") + c.trace + "\r\n")) << c.line;
  }
}

// Each kind at its smallest accepted field count and one field below it: the short one is
// rejected with its trace line and changes nothing, the other is read. GSV takes only 8, 12,
// 16 or 20 fields.
TEST_F(FixStateTest, SentencesBelowTheirFieldCountAreRejectedWithTheirTraceLine) {
  struct Case {
    const char* id;
    int fields;  // counting the identifier
    const char* failText;  // null: accepted
    int flag;  // the kind's bit in SentenceFlags once accepted, 0 for none
  };
  const Case cases[] = {
      {"GPRMC", 11, " RMC FAILED", 0},   {"GPRMC", 12, nullptr, FixState::kRmcOrVtgAccepted},
      {"GPVTG", 8, " VTG FAILED", 0},    {"GPVTG", 9, nullptr, FixState::kRmcOrVtgAccepted},
      {"GPGGA", 13, " GGA FAILED", 0},   {"GPGGA", 14, nullptr, FixState::kGgaAccepted},
      {"GPGSA", 17, " GSA FAILED", 0},   {"GPGSA", 18, nullptr, 0},
      {"GPGSV", 7, " GSV FAILED", 0},    {"GPGSV", 8, nullptr, 0},
      {"GPGSV", 9, " GSV FAILED", 0},    {"GPGSV", 12, nullptr, 0},
      {"GPGSV", 19, " GSV FAILED", 0},   {"GPGSV", 20, nullptr, 0},
      {"GPGSV", 21, " GSV FAILED", 0},
  };
  for (const Case& c : cases) {
    // "1" in every field: a readable number, and no status "A" to go further than the checks.
    std::string body = c.id;
    for (int i = 1; i < c.fields; ++i) body += ",1";
    const std::string sentence = Nmea(body);
    test::TempFolder folder;
    folder.Write("kestra.txt", "");
    FixState f(host, clock, folder.Path());
    f.ParseSentence(sentence);
    const std::string trace = f.WriteTrace().empty() ? std::string() : folder.Read("kestra1.txt");
    if (c.failText) {
      EXPECT_THAT(trace, ::testing::EndsWith(sentence + ":" + c.failText + "\r\n")) << sentence;
      EXPECT_EQ(f.SentenceFlags(), 0) << sentence;
    } else {
      EXPECT_THAT(trace, ::testing::Not(::testing::HasSubstr("FAILED"))) << sentence;
      if (c.flag) EXPECT_NE(f.SentenceFlags() & c.flag, 0) << sentence;
    }
  }
}

TEST_F(FixStateTest, QueueKeepsTheNewestOfEachKindButEveryGsv) {
  std::string rmc2 = Nmea("GPRMC,123520,A,4807.038,N,01131.000,E,030.0,084.4,230394,003.1,W");
  std::string gsv1 = Nmea("GPGSV,2,1,05,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45");
  std::string gsv2 = Nmea("GPGSV,2,2,05,30,10,100,");
  fix.AcceptLine(gsv1);
  EXPECT_TRUE(fix.QueuedSentences().empty()) << "no page has asked for satellites";
  fix.RequestSatellites();
  for (const std::string& line : {kRmc, kGga, gsv1, rmc2, gsv2}) fix.AcceptLine(line);
  EXPECT_EQ(fix.QueuedSentences(), (std::vector<std::string>{kGga, gsv1, rmc2, gsv2}));
  fix.ProcessGpsInput();
  EXPECT_DOUBLE_EQ(fix.GroundSpeedKt(), 30.0) << "only the second RMC is parsed";
  EXPECT_TRUE(fix.QueuedSentences().empty());

  clock.Advance(FixState::kSatelliteCaptureMs);
  fix.ProcessGpsInput();
  fix.AcceptLine(gsv1);
  EXPECT_TRUE(fix.QueuedSentences().empty()) << "the capture lapses 5 s after the last request";
}

TEST_F(FixStateTest, SatelliteTableFromAGsvCycleWithUsedFlags) {
  fix.RequestSatellites();
  Tick({Nmea("GPGSA,A,3,12,14,,,,,,,,,,,2.5,1.3,2.1"),
        Nmea("GPGSV,2,1,05,01,40,083,46,12,-3,308,,14,,228,45,17,07,344,39"),
        Nmea("GPGSV,2,2,05,30,10,100,20")});
  SatelliteTable t = fix.RequestSatellites();
  EXPECT_EQ(t[0], SatelliteWord::Pack(1, false, 46, 83, 40));
  EXPECT_EQ(t[0], ((((40u << 9) | 83u) << 8 | 46u) << 8) | 1u);
  EXPECT_EQ(t[1], SatelliteWord::Pack(12, true, 0, 308, 91)) << "negative elevation, empty SNR";
  EXPECT_EQ(t[2], SatelliteWord::Pack(14, true, 45, 228, 91)) << "elevation not given";
  EXPECT_EQ(t[3], SatelliteWord::Pack(17, false, 39, 344, 7));
  EXPECT_EQ(t[4], SatelliteWord::Pack(30, false, 20, 100, 10));
  EXPECT_EQ(t[5], 0u);
  // Without a GSA in between, the next cycle has no used flags.
  Tick({Nmea("GPGSV,1,1,01,12,45,100,30")});
  EXPECT_EQ(fix.RequestSatellites()[0], SatelliteWord::Pack(12, false, 30, 100, 45));
}

TEST_F(FixStateTest, MalformedSentencesChangeNothingAndNeverReachOutside) {
  Tick({kRmc, kGga});
  FixSnapshot before = fix.Snapshot();
  fix.RequestSatellites();
  Tick({Nmea("GPRMC,123519,A,4807.038,N"), Nmea("GPGGA,1,2,3"), Nmea("GPVTG,1,T"),
        Nmea("GPGSA,A,3"), Nmea("GPGSV,3,1,11,01,40,083"), Nmea("GPGSV,2147483647,2147483647,1,01,40,083,46"),
        Nmea("GPGSV,1,-2147483648,1,01,40,083,46"), Nmea("GPRMC"), Nmea("GP"), "$", "$*00",
        Nmea("GPRMC,1,A,9999.0,N,01131.000,E,,,,,"), Nmea("GPRMC,1,A,4807.038,N,18100.000,E,,,,,")});
  FixSnapshot after = fix.Snapshot();
  EXPECT_EQ(after.gpsPosition, before.gpsPosition);
  EXPECT_EQ(after.groundSpeedKt, before.groundSpeedKt);
  EXPECT_EQ(after.gpsAltitudeFt, before.gpsAltitudeFt);
  EXPECT_EQ(after.fixQuality, before.fixQuality);
  for (uint32_t w : after.satellites) EXPECT_EQ(w, 0u);

  // Numbers no instrument can show are not taken.
  Tick({Nmea("GPRMC,1,A,4807.038,N,01131.000,E,inf,nan,230394,1e308,W"),
        Nmea("GPGGA,1,4807.038,N,01131.000,E,1,08,0.9,1e300,M,46.9,M,,")});
  EXPECT_EQ(fix.GroundSpeedKt(), 0.0);
  EXPECT_TRUE(std::isfinite(fix.TrackMag()));
  EXPECT_GE(fix.TrackMag(), 0.0);
  EXPECT_LT(fix.TrackMag(), 360.0);
  EXPECT_EQ(fix.GpsAltitudeFt(), before.gpsAltitudeFt);
}

TEST_F(FixStateTest, SilenceAfterFiveSecondsResetsTheFixOnce) {
  Tick({kRmc, kGga});
  ASSERT_EQ(fix.FixQuality(), 1);
  using Cause = FixState::SilenceCause;
  clock.Advance(500);
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kNone);
  clock.Advance(4499);
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kNone);
  EXPECT_EQ(fix.FixQuality(), 1);
  clock.Advance(1);
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kNoSentences) << "5000 ms after the last sentences";
  EXPECT_EQ(fix.FixQuality(), 0);
  EXPECT_EQ(fix.SentenceFlags(), 0);
  EXPECT_TRUE(fix.GpsPosition().IsValid()) << "the last position is kept";
  clock.Advance(10000);
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kNone) << "reported once per silence";
  // Sentences again, then a GGA without fix: losing the fix also counts as silence.
  Tick({kRmc, kGga});
  EXPECT_EQ(fix.FixQuality(), 1);
  fix.AcceptLine(Nmea("GPGGA,123520,4807.038,N,01131.000,E,0,00,,,M,,M,,"));
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kFixLost);
  EXPECT_EQ(fix.SentenceFlags(), 0);
}

TEST_F(FixStateTest, SimulatorIgnoresSentencesAndSilence) {
  host.simulator = true;
  Tick({kRmc});
  EXPECT_FALSE(fix.GpsPosition().IsValid());
  host.simulator = false;
  Tick({kRmc, kGga});
  host.simulator = true;
  clock.Advance(20000);
  fix.ProcessGpsInput();
  fix.ProcessGpsInput();
  EXPECT_EQ(fix.FixQuality(), 1) << "no reset while the simulator runs";
}

TEST_F(FixStateTest, AttitudeLinesAndTheAstralAnswer) {
  fix.AcceptLine("$RPY,1.5,-2.0,180.0");
  fix.AcceptLine("ASTRAL");
  fix.AcceptLine("ASTRALX");
  EXPECT_EQ(host.attitudeLines, std::vector<std::string>{"$RPY,1.5,-2.0,180.0"});
  EXPECT_EQ(link.written, "ASTRAL\r\n");
  EXPECT_TRUE(fix.QueuedSentences().empty());
  EXPECT_EQ(fix.SentenceFlags(), 0);
}

TEST_F(FixStateTest, TraceGoesToTheFirstFreeNumberedFileOnlyWhenSwitchedOn) {
  test::TempFolder folder;
  {
    FixState quiet(host, clock, folder.Path());
    quiet.AcceptLine(kRmc);
    EXPECT_FALSE(quiet.TraceOn());
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("kestra1.txt")));
  folder.Write("kestra.txt", "");
  folder.Write("kestra1.txt", "older trace");
  {
    FixState traced(host, clock, folder.Path());
    traced.AcceptLine(kRmc);
    clock.Advance(1000);
    traced.AcceptLine(kGga);
    traced.ProcessGpsInput();
  }
  EXPECT_EQ(folder.Read("kestra1.txt"), "older trace");
  EXPECT_EQ(folder.Read("kestra2.txt"), kRmc + ": ok (delta 0)\r\n" + kGga + ": ok (delta 1000)\r\n");
}

}  // namespace
}  // namespace kestra
