/*
 * Feeds NMEA sentences and stray text to a FixState and checks the position, speed, track, sky,
 * queue and trace that come out. AcceptLine checks a line and queues it, ProcessGpsInput parses
 * the queue and judges how old the fix is, and the accessors or Snapshot then show the result.
 * Satellite reports enter the queue only while a RequestSky is recent, so sky tests call it first.
 * Time moves only when a test advances its ManualTickClock. The fakes stand in for the program
 * around FixState: tests set the host's answers and read back what the host and the link were
 * given.
 */
#include "gps/FixState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "gps/NmeaText.h"
#include "gps/ReceiverLink.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::Nmea;

// Reference values used throughout: 4807.038 is 48 degrees and 7.038 minutes, 48 + 7.038 / 60 =
// 48.1173 degrees. The track of 84.4 is true, and the variation of 3.1 W makes it 87.5 magnetic.
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
// Same second and same place as kRmc, with fix quality 1, 8 satellites and 545.4 m. Tests that
// need a complete fix send both, since this sentence alone leaves the fix quality at 0.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

// The overrides read the public fields at the moment of the call, so a test can switch the
// simulator on or change the variation between two ticks. By default there is no simulator and no
// database variation, which makes magnetic and true track equal unless the receiver sends a
// variation.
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

// Records instead of acting: one count per stored GGA, and the bytes meant for the receiver joined
// in the order they were written.
struct FakeLink : ReceiverLink {
  int ggaCount = 0;
  std::string written;
  void AfterGgaStored() override { ++ggaCount; }
  void WriteToReceiver(std::string_view bytes) override { written.append(bytes); }
};

// Holds one FixState with its fakes for the simple tests. Tests that run a table of cases build a
// new FixState per case instead, so that flags, queue and position of one case cannot leak into
// the next.
class FixStateTest : public ::testing::Test {
 protected:
  // Only the fixture's own fix gets a link. The FixState objects that tests build themselves run
  // without one, so a test that looks at ggaCount or written has to use this one.
  FixStateTest() { fix.SetReceiverLink(&link); }
  // Feeds lines as the channel would and runs one display tick.
  void Tick(std::initializer_list<std::string> lines) {
    // All lines are queued before the single ProcessGpsInput, so the queue's rules apply: of two
    // RMCs given to one Tick only the later is parsed. Use two Ticks when both must take effect.
    for (const std::string& line : lines) fix.AcceptLine(line);
    fix.ProcessGpsInput();
  }
  // Positions are held in radians, while the expected values in the tests are written in degrees.
  static double Deg(double rad) { return rad * kDegPerRad; }

  FakeHost host;
  FakeLink link;
  // Stands still until Advance is called. In tests that never advance it, ages are 0 ms and no
  // silence or expiry can interfere.
  ManualTickClock clock{50000};
  // Declared last because it is built from host and clock. Members are built in declaration order
  // and destroyed in reverse, so the fakes exist before it and outlive it.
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
  // West variation counts positive and is added to the true track: 84.4 + 3.1 = 87.5.
  // TrueFromMagnetic on the next line must undo exactly that.
  EXPECT_NEAR(s.trackMag, 87.5, 1e-9);
  EXPECT_NEAR(fix.TrueFromMagnetic(s.trackMag), 84.4, 1e-9);
  // Compares the whole flag word, not single bits, so a GGA bit set by mistake would fail here.
  EXPECT_EQ(s.sentenceFlags, FixState::kGoodChecksum | FixState::kRmcOrVtgAccepted);
}

// Status V voids the values but the sentence still counts as received: its kind bit is set, while
// position, speed, track and variation keep their "none" values, although the sentence carries
// numbers for all of them.
TEST_F(FixStateTest, RmcNotLockedOnlyMarksTheKind) {
  Tick({Nmea("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W")});
  FixSnapshot s = fix.Snapshot();
  EXPECT_EQ(s.sentenceFlags & FixState::kRmcOrVtgAccepted, FixState::kRmcOrVtgAccepted);
  EXPECT_FALSE(s.gpsPosition.IsValid());
  EXPECT_EQ(s.groundSpeedKt, kNoAngle);
  EXPECT_EQ(s.trackMag, kNoAngle);
  EXPECT_EQ(s.magVarReceiver, kNoAngle);
}

// The receiver's variation is used unless it is missing or the host says to ignore it; then the
// database value is taken, and without that the true track stands unchanged.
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
  // Worked through: 84.4 + 2.5 = 86.9 from the database; 350.0 - 12.0 = 338.0, as east variation
  // is stored negative; 84.4 - 4.0 = 80.4 when the receiver's value is ignored, though its 3.1 is
  // still reported by MagVarReceiver.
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
    // The way back must use the same variation source as the way there, otherwise this would miss
    // the sentence's true track by the difference between the two sources.
    EXPECT_NEAR(f.TrueFromMagnetic(f.TrackMag()), c.sentence == eastVariation ? 350.0 : 84.4, 1e-9) << c.what;
  }
  // "No angle" has to pass through untouched; adding a variation to it would turn it into a number
  // that looks like a track.
  EXPECT_EQ(fix.TrackMagnetic(kNoAngle), kNoAngle);
}

TEST_F(FixStateTest, VtgSpeedFromKnotsOrKilometres) {
  // The knots field is empty, so the speed comes from the km/h field: 36.0 / 1.852 = 19.43844.
  // With no variation known, the true track 54.7 is also the magnetic one, and the sentence's
  // 034.4 M would show up at once if it were used.
  Tick({Nmea("GPVTG,054.7,T,034.4,M,,N,036.0,K")});
  EXPECT_NEAR(fix.GroundSpeedKt(), 19.4384448, 1e-6);
  EXPECT_NEAR(fix.TrackMag(), 54.7, 1e-9) << "the receiver's own magnetic track is not used";
  // Both speeds are given and differ slightly, as 10.2 km/h is 5.5076 kt. An exact 5.5 shows that
  // knots win when present.
  Tick({Nmea("GPVTG,,T,,M,005.5,N,010.2,K")});
  EXPECT_DOUBLE_EQ(fix.GroundSpeedKt(), 5.5);
  EXPECT_NEAR(fix.TrackMag(), 54.7, 1e-9) << "an empty track keeps the last one";
}

// Position, satellite count and altitude are taken from the first GGA at once; only the fix
// quality waits for an RMC or VTG. Altitude is whole feet: 545.4 / 0.3048 = 1789.37 becomes 1789.
TEST_F(FixStateTest, GgaFixCountsOnlyAfterRmcOrVtg) {
  Tick({kGga});
  EXPECT_EQ(fix.FixQuality(), 0) << "no RMC or VTG yet";
  EXPECT_TRUE(fix.GpsPosition().IsValid()) << "GGA gives the position";
  EXPECT_EQ(fix.SatellitesUsed(), 8);
  EXPECT_EQ(fix.GpsAltitudeFt(), 1789) << "545.4 m truncated";
  Tick({kRmc, kGga});
  EXPECT_EQ(fix.FixQuality(), 1);
  EXPECT_EQ(fix.HasFix(false), 1);
  EXPECT_FALSE(fix.IsDifferentialFix());
  EXPECT_EQ(link.ggaCount, 2) << "the receiver set-up is offered every GGA";
  // The newest sentence with a fix gives the position, a GGA after the RMC as well; one
  // without a fix moves nothing.
  Tick({Nmea("GPGGA,123520,5000.000,N,00100.000,W,2,09,0.9,-10.0,M,46.9,M,,")});
  EXPECT_NEAR(Deg(fix.GpsPosition().lat), 50.0, 1e-9);
  EXPECT_FALSE(fix.Snapshot().positionFromRmc);
  EXPECT_TRUE(fix.IsDifferentialFix());
  // Truncation goes toward zero, not down: -10.0 m is -32.8 ft and gives -32.
  EXPECT_EQ(fix.GpsAltitudeFt(), -32);
  Tick({kRmc});
  EXPECT_NEAR(Deg(fix.GpsPosition().lat), 48.1173, 1e-9);
  EXPECT_TRUE(fix.Snapshot().positionFromRmc);
  const GeoPoint held = fix.GpsPosition();
  // Quality 0 with coordinates far from the held position, so the comparison below fails if a GGA
  // without a fix is allowed to move it.
  Tick({Nmea("GPGGA,123521,5000.000,N,00100.000,W,0,00,,,M,,M,,")});
  EXPECT_EQ(fix.GpsPosition(), held);
}

// The two ticks differ only in the GSA fix type, 2 and then 3, so HasFix(true) turns on that field
// alone.
TEST_F(FixStateTest, ThreeDimensionalFixNeedsGsaAndThreeSatellites) {
  Tick({kRmc, kGga, Nmea("GPGSA,A,2,04,05,09,,,,,,,,,,2.5,1.3,2.1")});
  EXPECT_EQ(fix.HasFix(true), 0);
  Tick({kRmc, kGga, Nmea("GPGSA,A,3,04,05,09,,,,,,,,,,2.5,1.3,2.1")});
  EXPECT_EQ(fix.HasFix(true), 1);
  host.simulator = true;
  // Reset comes after the simulator is switched on, so the answer below does not rest on the fix
  // built up by the ticks before.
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
    // Needed before the GSV below: without a request for satellites, AcceptLine does not queue it
    // and the sky would stay empty.
    f.RequestSky();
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
    const SkyView sky = f.RequestSky();
    ASSERT_EQ(sky.size(), 1u) << t << "GSV";
    EXPECT_EQ(sky[0].id.number, 12) << t << "GSV";
    // Holds only if GSA and GSV resolve to the same system for this talker, since the used mark is
    // matched by system and number.
    EXPECT_TRUE(sky[0].used) << t << "GSA";
  }
  // Not a talker and a type: digits, one letter too many or too few, a proprietary sentence
  // no table line names.
  for (const char* id : {"G1RMC", "GPRMCX", "GRMC", "PGRMC", "PGRME"}) {
    test::TempFolder folder;
    // The mere presence of kestra.txt in the folder switches tracing on; its content may be empty.
    // The trace itself goes to a numbered file beside it, kestra1.txt here because the folder is
    // new.
    folder.Write("kestra.txt", "");
    FixState f(host, clock, folder.Path());
    const std::string line = Nmea(std::string(id) + ",123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    // The line has a proper checksum, so it is turned away for its identifier, before it reaches
    // the queue.
    f.AcceptLine(line);
    EXPECT_TRUE(f.QueuedSentences().empty()) << id;
    f.WriteTrace();
    EXPECT_THAT(folder.Read("kestra1.txt"), ::testing::EndsWith(": not used\r\n")) << id;
  }
}

TEST_F(FixStateTest, LineChecks) {
  std::string badChecksum = kRmc;
  // Turns the checksum 6A into 6B. Both are valid hex digits, so the line fails on the value and
  // not on the form, which has a different trace text.
  badChecksum.back() = 'B';
  std::string lower = kRmc.substr(0, kRmc.size() - 2) + "6a";
  struct Case {
    std::string line;
    bool queued;
    const char* trace;
  };
  // Lowercase hex digits and a lowercase identifier are accepted, and text after a carriage return
  // is cut off. The checksum must stand at the very end, so one trailing space counts as none. The
  // characters { and ~ are printable but refused like the tab. The short "gpgga,1,2" is still
  // queued, because field counts are checked by the parser and not by AcceptLine.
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
    // The checksum flag is set before the sentence type is looked up, so a good line of an unused
    // type sets it too. Lines refused for their characters, or for a missing or wrong checksum,
    // leave it clear.
    EXPECT_EQ((f.SentenceFlags() & FixState::kGoodChecksum) != 0, c.queued || std::string(c.trace ? c.trace : "") == " not used") << c.line;
    std::string written = f.WriteTrace();
    // A line without a dollar sign leaves no trace at all, and WriteTrace then returns an empty
    // name instead of the file it wrote.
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
// Each kind at its smallest accepted field count and one field below it: the short one is
// rejected with its trace line and changes nothing, the other is read. GSV takes the identifier
// and three fields, then satellites of four fields each, and after them NMEA 4.10's signal ID.
TEST_F(FixStateTest, SentencesBelowTheirFieldCountAreRejectedWithTheirTraceLine) {
  struct Case {
    const char* id;
    int fields;  // counting the identifier
    const char* failText;  // null: accepted
    int flag;  // the kind's bit in SentenceFlags once accepted, 0 for none
  };
  // A GSV has 4 + 4n fields for n satellites, n from 0 to 4, and one more with a signal ID: 4, 5,
  // 8, 9 and so on up to 20 and 21 pass. 6, 7, 10 and 22 fit neither form, and 24 would be a fifth
  // satellite.
  const Case cases[] = {
      {"GPRMC", 11, " RMC FAILED", 0},   {"GPRMC", 12, nullptr, FixState::kRmcOrVtgAccepted},
      {"GPVTG", 8, " VTG FAILED", 0},    {"GPVTG", 9, nullptr, FixState::kRmcOrVtgAccepted},
      {"GPGGA", 13, " GGA FAILED", 0},   {"GPGGA", 14, nullptr, FixState::kGgaAccepted},
      {"GNGNS", 12, " GNS FAILED", 0},   {"GNGNS", 13, nullptr, FixState::kGgaAccepted},
      {"GPGLL", 6, " GLL FAILED", 0},    {"GPGLL", 7, nullptr, 0},
      {"GPGSA", 17, " GSA FAILED", 0},   {"GPGSA", 18, nullptr, 0},
      {"GPZDA", 4, " ZDA FAILED", 0},    {"GPZDA", 5, nullptr, 0},
      {"GPGSV", 3, " GSV FAILED", 0},    {"GPGSV", 4, nullptr, 0},
      {"GPGSV", 5, nullptr, 0},          {"GPGSV", 6, " GSV FAILED", 0},
      {"GPGSV", 7, " GSV FAILED", 0},    {"GPGSV", 8, nullptr, 0},
      {"GPGSV", 9, nullptr, 0},          {"GPGSV", 10, " GSV FAILED", 0},
      {"GPGSV", 20, nullptr, 0},         {"GPGSV", 21, nullptr, 0},
      {"GPGSV", 22, " GSV FAILED", 0},   {"GPGSV", 24, " GSV FAILED", 0},
  };
  for (const Case& c : cases) {
    // Empty fields say "not given" and pass every check; a GSV needs numbers ("1" in each).
    const std::string filler = std::string(c.id) == "GPGSV" ? ",1" : ",";
    std::string body = c.id;
    // Starts at 1 because the identifier is itself a field: 12 fields mean 11 commas.
    for (int i = 1; i < c.fields; ++i) body += filler;
    const std::string sentence = Nmea(body);
    test::TempFolder folder;
    folder.Write("kestra.txt", "");
    FixState f(host, clock, folder.Path());
    // Goes straight to the parser, past AcceptLine, so the checksum flag is never set. That is why
    // a refused sentence can be expected to leave SentenceFlags at exactly 0.
    f.ParseSentence(sentence);
    // An accepted sentence may leave nothing to write, and then there is no file to read; the
    // empty text satisfies the "no FAILED, no INVALID" checks.
    const std::string trace = f.WriteTrace().empty() ? std::string() : folder.Read("kestra1.txt");
    if (c.failText) {
      EXPECT_THAT(trace, ::testing::EndsWith(sentence + ":" + c.failText + "\r\n")) << sentence;
      EXPECT_EQ(f.SentenceFlags(), 0) << sentence;
    } else {
      EXPECT_THAT(trace, ::testing::Not(::testing::HasSubstr("FAILED"))) << sentence;
      EXPECT_THAT(trace, ::testing::Not(::testing::HasSubstr("INVALID"))) << sentence;
      // Kinds listed with flag 0 have no bit to look for, so for them the clean trace is the whole
      // check.
      if (c.flag) {
        EXPECT_NE(f.SentenceFlags() & c.flag, 0) << sentence;
      }
    }
  }
}

// GSV and GSA come in sets, one message or one system at a time, so dropping all but the newest
// would lose satellites. For the other kinds a later sentence makes the earlier one pointless.
TEST_F(FixStateTest, QueueKeepsTheNewestOfEachKindButEveryGsvAndGsa) {
  std::string rmc2 = Nmea("GPRMC,123520,A,4807.038,N,01131.000,E,030.0,084.4,230394,003.1,W");
  std::string gsv1 = Nmea("GPGSV,2,1,05,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45");
  std::string gsv2 = Nmea("GPGSV,2,2,05,30,10,100,");
  std::string gsaGps = Nmea("GNGSA,A,3,01,02,,,,,,,,,,,2.5,1.3,2.1,1");
  std::string gsaGlonass = Nmea("GNGSA,A,3,66,,,,,,,,,,,,2.5,1.3,2.1,2");
  fix.AcceptLine(gsv1);
  EXPECT_TRUE(fix.QueuedSentences().empty()) << "no page has asked for satellites";
  fix.RequestSky();
  for (const std::string& line : {kRmc, kGga, gsaGps, gsaGlonass, gsv1, rmc2, gsv2}) fix.AcceptLine(line);
  // The replaced RMC leaves its place at the front, and the new one stands where it arrived, after
  // gsv1. Parsing therefore follows the order of arrival.
  EXPECT_EQ(fix.QueuedSentences(), (std::vector<std::string>{kGga, gsaGps, gsaGlonass, gsv1, rmc2, gsv2}));
  fix.ProcessGpsInput();
  EXPECT_DOUBLE_EQ(fix.GroundSpeedKt(), 30.0) << "only the second RMC is parsed";
  // Here GGA's 8 wins over the 3 listed; in the test of the merged sky the 5 listed win over a
  // GGA's 2.
  EXPECT_EQ(fix.SatellitesUsed(), 8) << "GGA's count; the GSA lists name 3";
  EXPECT_TRUE(fix.QueuedSentences().empty());

  // Advances by exactly the capture time, so the limit itself already counts as lapsed. Asking for
  // the sky again would start a new capture, which is why only the queue is checked afterwards.
  clock.Advance(FixState::kSatelliteCaptureMs);
  fix.ProcessGpsInput();
  fix.AcceptLine(gsv1);
  EXPECT_TRUE(fix.QueuedSentences().empty()) << "the capture lapses 5 s after the last request";
}

// A receiver (or a network peer) that floods the port with satellite reports: the queue keeps
// at most kMaxQueuedReports of them, the newest, besides the newest of each other kind.
TEST_F(FixStateTest, AFloodOfReportsKeepsTheQueueBounded) {
  fix.RequestSky();
  fix.AcceptLine(kRmc);
  for (int i = 0; i < 100000; ++i) {
    char body[64];
    // Numbers run from 01 to 32 in turn. The last pass has i = 99999, and 99999 % 32 + 1 = 32,
    // which is the report expected near the end of the queue.
    std::snprintf(body, sizeof body, "GPGSV,1,1,01,%02d,45,100,30", i % 32 + 1);
    fix.AcceptLine(Nmea(body));
  }
  fix.AcceptLine(kGga);
  const std::vector<std::string> queued = fix.QueuedSentences();
  // The 2 are the RMC and the GGA. The RMC came before the whole flood and is still in front, so
  // the limit drops old reports and not other kinds.
  EXPECT_EQ(queued.size(), FixState::kMaxQueuedReports + 2);
  EXPECT_EQ(queued.front(), kRmc);
  EXPECT_EQ(queued.back(), kGga);
  EXPECT_EQ(queued[queued.size() - 2], Nmea("GPGSV,1,1,01,32,45,100,30")) << "the newest report is kept";
  fix.ProcessGpsInput();
  EXPECT_EQ(fix.FixQuality(), 1);
  // Each report is a complete cycle of one message and replaces the one before, so a single
  // satellite remains and not 32.
  EXPECT_EQ(fix.RequestSky().size(), 1u);
}

SatelliteId Sat(Constellation c, int number) { return {c, number}; }

TEST_F(FixStateTest, SkyFromAGsvCycleWithUsedFlags) {
  fix.RequestSky();
  // GSA comes first on purpose of the order: the used list is kept and matched to satellites that
  // are reported later. The two GSV messages, 1 of 2 and 2 of 2, together make one cycle of five
  // satellites.
  Tick({Nmea("GPGSA,A,3,12,14,,,,,,,,,,,2.5,1.3,2.1"),
        Nmea("GPGSV,2,1,05,01,40,083,46,12,-3,308,,14,,228,45,17,07,344,39"),
        Nmea("GPGSV,2,2,05,30,10,100,20")});
  const SkyView sky = fix.RequestSky();
  ASSERT_EQ(sky.size(), 5u);
  EXPECT_EQ(sky[0], (Satellite{Sat(Constellation::kGps, 1), 40, 83, 46, false}));
  // Without a usable elevation the azimuth is dropped too: satellite 12 was sent with azimuth 308
  // and satellite 14 with 228, and both are expected with 0. A missing SNR becomes 0, and the
  // satellite stays in the list.
  EXPECT_EQ(sky[1], (Satellite{Sat(Constellation::kGps, 12), Satellite::kNoElevation, 0, 0, true}))
      << "below the horizon, no SNR";
  EXPECT_EQ(sky[2], (Satellite{Sat(Constellation::kGps, 14), Satellite::kNoElevation, 0, 45, true}))
      << "no elevation given";
  EXPECT_EQ(sky[3], (Satellite{Sat(Constellation::kGps, 17), 7, 344, 39, false}));
  EXPECT_EQ(sky[4], (Satellite{Sat(Constellation::kGps, 30), 10, 100, 20, false}));
  // The used list stands until the next GSA replaces it.
  Tick({Nmea("GPGSV,1,1,01,12,45,100,30")});
  EXPECT_EQ(fix.RequestSky(), (SkyView{{Sat(Constellation::kGps, 12), 45, 100, 30, true}}));
  // No GSV in this tick: the new, empty GSA list alone clears the used mark of a satellite already
  // in the sky.
  Tick({Nmea("GPGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1")});
  EXPECT_FALSE(fix.RequestSky()[0].used);
}

// A multi-constellation receiver: one GSV cycle per system (and per signal with NMEA 4.10), one
// GSA per system, in the ways receivers number their satellites. Every satellite is kept, once.
TEST_F(FixStateTest, SkyOfEverySystemMergedWhateverTheNumbering) {
  fix.RequestSky();
  // Numbers are brought to each system's own count: GLONASS 66 and 67 become 2 and 3 (minus 64),
  // and 48 from the GPS talker becomes SBAS 135 (plus 87). Galileo 11 and GPS 11 stay apart
  // because the GSA's system ID 3 names Galileo. The BDGSA's last field, 3.3, is not taken for a
  // system ID; its talker decides.
  Tick({
      // u-blox NMEA 4.0: GPS and GLONASS in GN lists, GLONASS at 65-96.
      Nmea("GNGSA,A,3,01,11,,,,,,,,,,,1.56,0.91,1.27"),
      Nmea("GNGSA,A,3,67,,,,,,,,,,,,1.56,0.91,1.27"),
      Nmea("GPGSV,1,1,03,01,53,280,36,11,40,245,29,48,30,200,40"),
      Nmea("GLGSV,1,1,02,66,37,078,27,67,62,349,26"),
      // NMEA 4.10: Galileo numbered from 1, its GSA with the system ID 3, two signals of E11.
      Nmea("GNGSA,A,3,11,,,,,,,,,,,,1.2,0.7,1.0,3"),
      Nmea("GAGSV,1,1,02,11,50,100,30,12,20,200,25,7"),
      Nmea("GAGSV,1,1,01,11,50,100,41,1"),
      // SiRF: BeiDou with its own talker, a GSA of the BD talker.
      Nmea("BDGSA,A,3,02,,,,,,,,,,,,5.1,1.3,4.9,3.3"),
      Nmea("BDGSV,1,1,01,02,33,240,35"),
      // A GGA of the GPS talker counts the GPS satellites only.
      Nmea("GPGGA,123519,4807.038,N,01131.000,E,1,02,0.9,545.4,M,46.9,M,,"),
  });
  const SkyView sky = fix.RequestSky();
  std::vector<std::pair<SatelliteId, bool>> seen;
  for (const Satellite& s : sky) seen.push_back({s.id, s.used});
  using C = Constellation;
  // The order is part of the result: by system, then by number. Galileo 12 was reported for one
  // signal only and is kept, as the cycle of another signal does not replace the first.
  EXPECT_EQ(seen, (std::vector<std::pair<SatelliteId, bool>>{
                      {Sat(C::kGps, 1), true},      {Sat(C::kGps, 11), true},     {Sat(C::kSbas, 135), false},
                      {Sat(C::kGlonass, 2), false}, {Sat(C::kGlonass, 3), true},  {Sat(C::kGalileo, 11), true},
                      {Sat(C::kGalileo, 12), false}, {Sat(C::kBeidou, 2), true}}));
  auto e11 = std::find_if(sky.begin(), sky.end(), [](const Satellite& s) { return s.id == Sat(C::kGalileo, 11); });
  EXPECT_EQ(e11->snr, 41) << "the stronger of its two signals";
  // The five are GPS 1 and 11, GLONASS 3, Galileo 11 and BeiDou 2.
  EXPECT_EQ(fix.SatellitesUsed(), 5) << "the GSA lists of all systems, not the GPS GGA's 2";

  // A system the receiver stops reporting goes after SkyAssembler::kLifeMs.
  for (kestra::Tick t = 0; t <= SkyAssembler::kLifeMs; t += 1000) {
    clock.Advance(1000);
    // Renewed on every pass, since the capture would otherwise lapse after 5 s and the GSV would
    // no longer be queued.
    fix.RequestSky();
    Tick({Nmea("GPGSV,1,1,01,01,53,280,36")});
  }
  // GPS 1 is now unused although the first GNGSA listed it: the used lists were not renewed during
  // the loop and have expired as well.
  EXPECT_EQ(fix.RequestSky(), (SkyView{{Sat(C::kGps, 1), 53, 280, 36, false}}));
}

TEST_F(FixStateTest, MalformedSentencesChangeNothingAndNeverReachOutside) {
  Tick({kRmc, kGga});
  FixSnapshot before = fix.Snapshot();
  fix.RequestSky();
  // Covers sentences cut short, bare identifiers, a lone dollar sign, message numbers at both ends
  // of the int range, and coordinates beyond 90 and 180 degrees. None of the GSV lines may add a
  // satellite, so the sky is expected to be empty.
  Tick({Nmea("GPRMC,123519,A,4807.038,N"), Nmea("GPGGA,1,2,3"), Nmea("GPVTG,1,T"),
        Nmea("GPGSA,A,3"), Nmea("GPGSV,3,1,11,01,40,083"), Nmea("GPGSV,2147483647,2147483647,1,01,40,083,46"),
        Nmea("GPGSV,1,-2147483648,1,01,40,083,46"), Nmea("GPRMC"), Nmea("GP"), "$", "$*00",
        Nmea("GPRMC,1,A,9999.0,N,01131.000,E,,,,,"), Nmea("GPRMC,1,A,4807.038,N,18100.000,E,,,,,")});
  FixSnapshot after = fix.Snapshot();
  EXPECT_EQ(after.gpsPosition, before.gpsPosition);
  EXPECT_EQ(after.groundSpeedKt, before.groundSpeedKt);
  EXPECT_EQ(after.gpsAltitudeFt, before.gpsAltitudeFt);
  EXPECT_EQ(after.fixQuality, before.fixQuality);
  EXPECT_TRUE(after.sky.empty());

}

// Sentences whose checksum passes but whose numbers are impossible: each is dropped whole, with
// its trace line, and leaves the fix as it was.
TEST_F(FixStateTest, ImpossibleNumbersDropTheSentence) {
  const char* const sentences[] = {
      "GPRMC,123520,A,48O7.038,N,01131.000,E,022.4,084.4,230394,003.1,W",   // a letter O for a zero
      "GPRMC,123520,A,4875.000,N,01131.000,E,022.4,084.4,230394,003.1,W",   // 75 minutes
      "GPRMC,123520,A,4807.038,X,01131.000,E,022.4,084.4,230394,003.1,W",   // hemisphere X
      "GPRMC,123520,A,4807.038,N,01131.000,Q,022.4,084.4,230394,003.1,W",   // hemisphere Q
      "GPRMC,123520,A,4807.038,,01131.000,E,022.4,084.4,230394,003.1,W",    // no hemisphere
      "GPRMC,123520,A,9100.000,N,01131.000,E,022.4,084.4,230394,003.1,W",   // beyond the pole
      "GPRMC,123520,A,4807.038,N,18100.000,E,022.4,084.4,230394,003.1,W",   // beyond 180 degrees
      "GPRMC,123520,A,-4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",  // a sign
      "GPRMC,123520,A,4807.038,N,01131.000,E,-50.0,084.4,230394,003.1,W",   // negative speed
      "GPRMC,123520,A,4807.038,N,01131.000,E,inf,084.4,230394,003.1,W",
      "GPRMC,123520,A,4807.038,N,01131.000,E,1e308,084.4,230394,003.1,W",
      "GPRMC,123520,A,4807.038,N,01131.000,E,022.4,361.0,230394,003.1,W",   // track
      "GPRMC,123520,A,4807.038,N,01131.000,E,022.4,nan,230394,003.1,W",
      "GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,200.0,W",   // variation
      "GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,X",
      "GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,321394,003.1,W",   // day 32
      "GPRMC,256020,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",   // hour 25
      "GPRMC,123520,X,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",   // status X
      "GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,Z",  // mode Z
      "GPGGA,123520,4807.038,N,01131.000,E,1,99999,0.9,545.4,M,46.9,M,,",   // 99 999 satellites
      "GPGGA,123520,4807.038,N,01131.000,E,12,08,0.9,545.4,M,46.9,M,,",     // quality 12
      "GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,1e300,M,46.9,M,,",
      "GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,-5000.0,M,46.9,M,,",    // 5 km under the sea
      "GPVTG,054.7,T,034.4,M,-5.5,N,010.2,K",
      "GPVTG,400.0,T,034.4,M,005.5,N,010.2,K",
      "GPGSV,2,3,05,30,10,100,20",   // message 3 of 2
      "GPGSV,1,1,05,30,95,100,20",   // elevation 95
      "GPGSV,1,1,05,30,10,400,20",   // azimuth 400
      "GPGSV,1,1,05,30,10,100,200",  // SNR 200
      "GPGSV,1,1,05,3O,10,100,20",   // letter O
      "GPGSA,A,7,12,14,,,,,,,,,,,2.5,1.3,2.1",  // fix type 7
      "GPGSA,A,3,-12,14,,,,,,,,,,,2.5,1.3,2.1",
  };
  for (const char* body : sentences) {
    test::TempFolder folder;
    folder.Write("kestra.txt", "");
    FakeHost h;
    ManualTickClock c(50000);
    FixState f(h, c, folder.Path());
    f.RequestSky();
    f.AcceptLine(kRmc);
    f.AcceptLine(kGga);
    // The good fix is processed in a tick of its own. In the same tick, a bad RMC would push kRmc
    // out of the queue before it was ever parsed.
    f.ProcessGpsInput();
    const FixSnapshot before = f.Snapshot();
    const std::string sentence = Nmea(body);
    f.AcceptLine(sentence);
    f.ProcessGpsInput();
    const FixSnapshot after = f.Snapshot();
    EXPECT_EQ(after.gpsPosition, before.gpsPosition) << body;
    EXPECT_EQ(after.groundSpeedKt, before.groundSpeedKt) << body;
    EXPECT_EQ(after.trackMag, before.trackMag) << body;
    EXPECT_EQ(after.magVarReceiver, before.magVarReceiver) << body;
    EXPECT_EQ(after.gpsAltitudeFt, before.gpsAltitudeFt) << body;
    EXPECT_EQ(after.satellitesUsed, before.satellitesUsed) << body;
    // The clock has not moved, so a quality of 0 here could only come from the bad sentence and
    // not from an aged fix.
    EXPECT_EQ(after.fixQuality, 1) << body;
    EXPECT_TRUE(after.sky.empty()) << body;
    f.WriteTrace();
    // Characters 2 to 4 of the body are the type without its talker: "GPRMC,..." gives "RMC", so
    // the text looked for is the sentence followed by ": RMC INVALID".
    EXPECT_THAT(folder.Read("kestra1.txt"), ::testing::HasSubstr(sentence + ": " + std::string(body).substr(2, 3) + " INVALID"))
        << body;
  }
}

// What receivers send that must still be read: coordinates without leading zeros, no
// fraction, a track of 360, NMEA 4.10 fields, an empty GSV of a system without satellites.
TEST_F(FixStateTest, UnusualButPossibleNumbersAreRead) {
  fix.RequestSky();
  // Minutes are the last two digits before the point, and degrees whatever stands left of them:
  // 807.5 is 8 degrees 7.5 minutes, or 8.125, and 131 is 1 degree 31 minutes, negative for west.
  // The RMC follows the GGA, so its position is the one that holds. The closing V is the
  // navigational status, which does not void the fix here.
  Tick({kGga, Nmea("GPRMC,123519,A,807.5,N,131,W,0,360.0,230394,,,A,V")});
  EXPECT_NEAR(Deg(fix.GpsPosition().lat), 8.125, 1e-9);
  EXPECT_NEAR(Deg(fix.GpsPosition().lon), -(1 + 31.0 / 60), 1e-9);
  EXPECT_NEAR(fix.TrueFromMagnetic(fix.TrackMag()), 0.0, 1e-9);
  // The GAGSV has only a signal ID after its count of 00. It must be read without error and
  // without adding a satellite, which leaves the one from GPS.
  Tick({Nmea("GPGSV,1,1,01,12,45,100,30,1"), Nmea("GAGSV,1,1,00,7")});
  EXPECT_EQ(fix.RequestSky().size(), 1u);
}

TEST_F(FixStateTest, SilenceAfterFiveSecondsResetsTheFixOnce) {
  Tick({kRmc, kGga});
  ASSERT_EQ(fix.FixQuality(), 1);
  using Cause = FixState::SilenceCause;
  // Time since the last sentences runs 500, 2999, 3000, 5000 and 15000 ms. The fix is lost at
  // exactly 3000 and silence is reported at exactly 5000, as two separate causes, each returned
  // once.
  clock.Advance(500);
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kNone);
  clock.Advance(2499);
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kNone);
  EXPECT_EQ(fix.FixQuality(), 1);
  clock.Advance(1);
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kFixLost) << "the position is 3000 ms old";
  EXPECT_EQ(fix.FixQuality(), 0);
  EXPECT_EQ(fix.SentenceFlags(), 0);
  clock.Advance(2000);
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kNoSentences) << "5000 ms after the last sentences";
  EXPECT_TRUE(fix.GpsPosition().IsValid()) << "the last position is kept";
  clock.Advance(10000);
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kNone) << "reported once per silence";
  // Sentences again, then a GGA without fix: losing the fix also counts as silence.
  Tick({kRmc, kGga});
  EXPECT_EQ(fix.FixQuality(), 1);
  // Sent without advancing the clock: a GGA of quality 0 ends the fix at once instead of waiting
  // for the 3000 ms limit.
  fix.AcceptLine(Nmea("GPGGA,123520,4807.038,N,01131.000,E,0,00,,,M,,M,,"));
  EXPECT_EQ(fix.ProcessGpsInput(), Cause::kFixLost);
  EXPECT_EQ(fix.SentenceFlags(), 0);
}

// A fix is shown only when the receiver says it is one, and as what it is.
TEST_F(FixStateTest, VoidEstimatedSimulatedAndStaleFixes) {
  using Mode = ReceiverMode;
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // one tick each, 1 s apart
    int quality;
    Mode mode;
  };
  const std::string rmcV = Nmea("GPRMC,123520,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
  const std::string rmcN = Nmea("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,N");
  const std::string rmcUnsafe = Nmea("GNRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,U");
  const std::string gga1 = Nmea("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  const std::string gsv = Nmea("GPGSV,1,1,01,12,45,100,30");
  // An RMC that voids the fix also cancels a GGA with the same time, in either order; at 123521
  // against 123520 the GGA counts. Within one tick a GGA may precede its RMC and still give
  // quality 1. For GNS the best mode letter decides: EA is tracking because one system measures,
  // SS is a simulator with quality 8. Mode and quality are separate: the demonstration case has
  // quality 0 and still reports the simulator.
  const Case cases[] = {
      {"RMC void, GGA of the same second with a fix", {kRmc + "\n" + kGga, rmcV + "\n" + gga1}, 0, Mode::kTracking},
      {"RMC void, then the GGA", {kRmc + "\n" + kGga, gga1 + "\n" + rmcV}, 0, Mode::kTracking},
      {"RMC mode N", {kRmc + "\n" + kGga, rmcN + "\n" + gga1}, 0, Mode::kTracking},
      {"RMC navigational status unsafe", {kRmc + "\n" + kGga, rmcUnsafe + "\n" + gga1}, 0, Mode::kTracking},
      {"a void RMC does not speak for the next second's GGA",
       {kRmc + "\n" + kGga, rmcV + "\n" + Nmea("GPGGA,123521,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
       1, Mode::kTracking},
      {"GGA quality 6, dead reckoning",
       {kRmc + "\n" + Nmea("GPGGA,123519,4807.038,N,01131.000,E,6,00,,545.4,M,46.9,M,,")}, 6, Mode::kDeadReckoning},
      {"RMC mode E", {kGga + "\n" + Nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,E")}, 1,
       Mode::kDeadReckoning},
      {"GGA quality 8, simulator",
       {kRmc + "\n" + Nmea("GPGGA,123519,4807.038,N,01131.000,E,8,10,2.0,545.4,M,46.9,M,,")}, 8, Mode::kSimulator},
      {"a Garmin in its demonstration mode: RMC void with mode S, GGA 8",
       {Nmea("GPRMC,125106,V,3854.5087,N,07726.4523,W,0.0,0.0,241011,10.5,W,S") + "\n" +
        Nmea("GPGGA,125106,3854.5087,N,07726.4523,W,8,10,2.0,268.8,M,-33.9,M,,")},
       0, Mode::kSimulator},
      {"GNS with GPS estimated and GLONASS measured",
       {kRmc + "\n" + Nmea("GNGNS,123519,4807.038,N,01131.000,E,EA,08,0.9,545.4,46.9,,")}, 1, Mode::kTracking},
      {"GNS all simulated", {kRmc + "\n" + Nmea("GNGNS,123519,4807.038,N,01131.000,E,SS,08,0.9,545.4,46.9,,")}, 8,
       Mode::kSimulator},
      {"only satellites for 3 s: the position is lost", {kRmc + "\n" + kGga, gsv, gsv, gsv}, 0, Mode::kTracking},
      {"only satellites for 2 s: still a fix", {kRmc + "\n" + kGga, gsv, gsv}, 1, Mode::kTracking},
  };
  for (const Case& c : cases) {
    FakeHost h;
    ManualTickClock ck(50000);
    FixState f(h, ck);
    // One request is enough: the longest case has four ticks, the last at 3000 ms, within the 5 s
    // capture.
    f.RequestSky();
    for (const std::string& tick : c.lines) {
      for (size_t at = 0; at < tick.size();) {
        // The min turns "no further newline" into the end of the text, so the last piece is taken
        // whole and at then passes the size, which ends the loop.
        size_t end = std::min(tick.find('\n', at), tick.size());
        f.AcceptLine(tick.substr(at, end - at));
        at = end + 1;
      }
      f.ProcessGpsInput();
      // Advancing after the tick puts the first one at age 0. Three satellite-only ticks thus end
      // at 3000 ms, where the fix is lost, and two end at 2000 ms, where it still holds.
      ck.Advance(1000);
    }
    EXPECT_EQ(f.FixQuality(), c.quality) << c.what;
    EXPECT_EQ(f.Mode(), c.mode) << c.what;
  }
  EXPECT_EQ(ReceiverModeFlag(Mode::kDeadReckoning), "DEAD RECKONING");
  EXPECT_EQ(ReceiverModeFlag(Mode::kSimulator), "RECEIVER IN SIMULATOR MODE");
  EXPECT_EQ(ReceiverModeFlag(Mode::kTracking), "");
}

// A receiver that sends RMC but no GGA (a marine or AIS unit) has a fix from the second RMC
// on, without altitude; one that sends GGA shows "Waiting for NMEA gpgga" until its GGA.
TEST_F(FixStateTest, AReceiverThatSendsOnlyRmcHasAFixWithoutAltitude) {
  Tick({kRmc});
  EXPECT_EQ(fix.FixQuality(), 0) << "its GGA may come yet";
  // The second RMC carries a new time and still no GGA has come, which is what lets RMC alone give
  // the fix. Its mode letter D then supplies the quality 2 that a GGA would have given.
  clock.Advance(1000);
  Tick({Nmea("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,D")});
  EXPECT_EQ(fix.FixQuality(), 2) << "a differential fix, by the mode letter";
  // A marker for "no altitude", so that a receiver without GGA is not shown at 0 ft.
  EXPECT_EQ(fix.GpsAltitudeFt(), kNoAltitude);
  EXPECT_EQ(fix.SatellitesUsed(), 0);
  EXPECT_EQ(fix.SentenceFlags() & FixState::kGgaAccepted, 0);
}

TEST_F(FixStateTest, SimulatorIgnoresSentencesAndSilence) {
  host.simulator = true;
  Tick({kRmc});
  EXPECT_FALSE(fix.GpsPosition().IsValid());
  host.simulator = false;
  Tick({kRmc, kGga});
  host.simulator = true;
  // Well past both the 3000 ms and the 5000 ms limit, so the fix would be gone by now if the
  // simulator did not hold the checks off.
  clock.Advance(20000);
  fix.ProcessGpsInput();
  fix.ProcessGpsInput();
  EXPECT_EQ(fix.FixQuality(), 1) << "no reset while the simulator runs";
}

// These lines carry no checksum and are handled apart from NMEA: $RPY goes unchanged to the host,
// and the exact word ASTRAL is answered to the receiver with a line end added. One letter more and
// nothing happens. None of them touches the queue or the flags.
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
    // The inner block ends the FixState before the folder is inspected, so anything it writes on
    // destruction is on disk by then.
    FixState quiet(host, clock, folder.Path());
    quiet.AcceptLine(kRmc);
    EXPECT_FALSE(quiet.TraceOn());
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("kestra1.txt")));
  folder.Write("kestra.txt", "");
  // Takes the number 1, so the new trace must go to kestra2.txt and leave this text as it is.
  folder.Write("kestra1.txt", "older trace");
  {
    FixState traced(host, clock, folder.Path());
    traced.AcceptLine(kRmc);
    clock.Advance(1000);
    traced.AcceptLine(kGga);
    traced.ProcessGpsInput();
  }
  EXPECT_EQ(folder.Read("kestra1.txt"), "older trace");
  // The delta is the time in ms since the line before: 0 for the first line and 1000 after the
  // clock's advance.
  EXPECT_EQ(folder.Read("kestra2.txt"), kRmc + ": ok (delta 0)\r\n" + kGga + ": ok (delta 1000)\r\n");
}

}  // namespace
}  // namespace kestra
