/*
 * Checks how a GDL90 byte stream turns into NMEA sentences for the GPS fix, and what goes to the
 * traffic feed or the attitude host instead. Most tests frame encoded messages into one stream,
 * let the decoder write its lines, hand them to FixState and tick it once, then read the lines, a
 * fix snapshot, the feed or the host. Others call OwnshipSentences directly to see which call
 * releases the GGA. Decoder and fix live as long as the test, so a second Receive goes on from
 * what the first one left, such as a heartbeat without GPS.
 */
#include "traffic/OwnshipSentences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttitudeSentence.h"
#include "gps/FixState.h"
#include "gps/GpsHost.h"
#include "traffic/Gdl90Decoder.h"
#include "traffic/Gdl90Writer.h"
#include "traffic/TrafficFeed.h"

namespace kestra {
namespace {

// Copies the lines it is given, since a string_view need not outlive the call.
struct AttitudeHost : GpsHost {
  std::vector<std::string> attitude;
  void HandAttitudeLine(std::string_view line) override { attitude.emplace_back(line); }
};

gdl90::Heartbeat Heartbeat(bool gpsValid) {
  gdl90::Heartbeat h;
  h.gpsPositionValid = gpsValid;
  h.uatInitialized = true;
  h.utcOk = true;
  // This is 53467 seconds, which the sentences must show as 145107.00.
  h.secondsSinceMidnight = 14 * 3600 + 51 * 60 + 7;
  return h;
}

// Stratux's own aircraft near Westchester County: 41.0670 N 73.7080 W, 130 kt on a true track
// of 42.2 degrees (30 steps of 1.40625), 3500 ft above the ellipsoid.
gdl90::TargetReport Ownship() {
  gdl90::TargetReport r;
  r.address = 0xA4B3C2;
  r.hasPosition = true;
  r.latitudeDeg = 41.0670;
  r.longitudeDeg = -73.7080;
  r.nic = 9;
  r.hasAltitude = true;
  // Differs from the 3500 ft that the geometric altitude message carries, so a mix-up of the two
  // altitudes would show.
  r.pressureAltitudeFt = 3400;
  r.trackKind = gdl90::TrackKind::kTrueTrack;
  r.airborne = true;
  r.hasHorizontalVelocity = true;
  r.horizontalVelocityKt = 130;
  // A whole number of steps, so 42.1875 comes through the one-byte track field unchanged and can
  // be compared to 1e-9.
  r.trackDeg = 30 * 360.0 / 256.0;
  return r;
}

std::vector<uint8_t> Stream(std::initializer_list<std::vector<uint8_t>> messages) {
  std::vector<uint8_t> bytes;
  for (const auto& m : messages) {
    // Framed one by one and then joined, so the decoder has to find the borders between messages
    // itself.
    std::vector<uint8_t> frame = gdl90::Frame(m);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

class OwnshipSentencesTest : public ::testing::Test {
 protected:
  // Decodes the stream and hands its sentences to the receiver's parser, then one tick.
  std::string Receive(const std::vector<uint8_t>& bytes) {
    std::string lines;
    decoder.Feed(bytes, lines);
    for (size_t start = 0; start < lines.size();) {
      size_t end = lines.find("\r\n", start);
      EXPECT_NE(end, std::string::npos);
      // EXPECT_NE doesn't leave the function. Without this break, npos + 2 would wrap round to 1
      // and the loop would start over near the front of the text.
      if (end == std::string::npos) break;
      fix.AcceptLine(std::string_view(lines).substr(start, end - start));
      start = end + 2;
    }
    fix.ProcessGpsInput();
    return lines;
  }

  // The order of these members matters: they are initialised from top to bottom, fix needs host
  // and clock, and decoder needs the address of feed.
  AttitudeHost host;
  ManualTickClock clock{1000};
  FixState fix{host, clock};
  TrafficFeed feed;
  Gdl90Decoder decoder{&feed};
};

TEST_F(OwnshipSentencesTest, TheOwnshipReportBecomesTheFix) {
  // The altitude is sent before the report here, so it is already at hand when the report's GGA is
  // written: 3500 ft x 0.3048 = 1066.8 m.
  gdl90::GeoAltitude geo;
  geo.altitudeFt = 3500;
  std::string lines = Receive(Stream({gdl90::EncodeHeartbeat(Heartbeat(true)), gdl90::EncodeGeoAltitude(geo),
                                      gdl90::EncodeTargetReport(gdl90::kOwnshipReport, Ownship())}));
  // The position to the message's resolution (about 2 m): 4104.020 and 07342.480 minutes.
  EXPECT_NE(lines.find("$GPRMC,145107.00,A,4104.02011,N,07342.48030,W,130.0,42.2,,,*"), std::string::npos) << lines;
  EXPECT_NE(lines.find("$GPGGA,145107.00,4104.02011,N,07342.48030,W,1,,,1066.8,M,,M,,*"), std::string::npos) << lines;
  FixSnapshot s = fix.Snapshot();
  EXPECT_EQ(s.fixQuality, 1);
  EXPECT_NEAR(s.gpsPosition.lat * kDegPerRad, 41.0670, 1e-5);
  EXPECT_NEAR(s.gpsPosition.lon * kDegPerRad, -73.7080, 1e-5);
  EXPECT_DOUBLE_EQ(s.groundSpeedKt, 130);
  // The sentence rounds 42.1875 to 42.2, an error of 0.0125, and the track then goes to magnetic
  // and back; the tolerance leaves room for both.
  EXPECT_NEAR(fix.TrueFromMagnetic(s.trackMag), 42.1875, 0.06);
  EXPECT_EQ(s.gpsAltitudeFt, 3500);
  // The box's identity and pressure altitude go to the traffic table.
  std::vector<TrafficMessage> messages = feed.TakeAll();
  ASSERT_EQ(messages.size(), 1u);
  // std::get throws for another alternative, so this also proves that the report was queued as the
  // ownship and not as traffic.
  const auto& own = std::get<OwnshipReport>(messages[0]);
  EXPECT_EQ(own.id.address, 0xA4B3C2u);
  EXPECT_EQ(own.pressureAltitudeFt, 3400);
}

TEST_F(OwnshipSentencesTest, WithoutGpsTheBoxSaysNoFix) {
  Receive(Stream({gdl90::EncodeHeartbeat(Heartbeat(false))}));
  FixSnapshot s = fix.Snapshot();
  EXPECT_EQ(s.fixQuality, 0);
  // Quality 0 alone could also mean that nothing arrived. The flags show that both sentences were
  // sent and accepted, just without a fix.
  EXPECT_NE(s.sentenceFlags & FixState::kGgaAccepted, 0);  // "Locating Satellites"
  EXPECT_NE(s.sentenceFlags & FixState::kRmcOrVtgAccepted, 0);
  // A report with a stale position after a heartbeat without GPS gives no fix either.
  Receive(Stream({gdl90::EncodeTargetReport(gdl90::kOwnshipReport, Ownship())}));
  EXPECT_EQ(fix.Snapshot().fixQuality, 0);
  EXPECT_FALSE(fix.Snapshot().gpsPosition.IsValid());
  gdl90::TargetReport noPosition = Ownship();
  noPosition.hasPosition = false;
  OwnshipSentences sentences;
  // V is the void status of an RMC. This object has seen no heartbeat, so the missing position
  // alone decides here.
  EXPECT_NE(sentences.OnOwnship(noPosition).find(",V,"), std::string::npos);
}

TEST_F(OwnshipSentencesTest, SouthernAndEasternPositionsAndCarriedMinutes) {
  gdl90::TargetReport r = Ownship();
  // In minutes this is 59.99999994, which five decimals would print as 60.00000. The carry has to
  // reach the degrees and give 3400.00000, never 3360.00000.
  r.latitudeDeg = -33.999999999;  // rounds up to 34 degrees 00.00000
  r.longitudeDeg = 151.0;
  r.trackKind = gdl90::TrackKind::kMagneticHeading;  // a heading is no track
  OwnshipSentences sentences;
  std::string lines = sentences.OnOwnship(r);
  // No altitude has come, so OnOwnship returned the RMC and held the GGA back; asking for it
  // completes the pair.
  lines += sentences.TakeWaitingGga();
  EXPECT_NE(lines.find(",3400.00000,S,15100.00000,E,130.0,,,,*"), std::string::npos) << lines;
  EXPECT_NE(lines.find(",1,,,,M,,M,,*"), std::string::npos) << lines;  // no altitude without message 11
}

TEST_F(OwnshipSentencesTest, TheGgaWaitsForTheAltitudeThatFollowsTheReport) {
  OwnshipSentences sentences;
  gdl90::GeoAltitude geo;
  geo.altitudeFt = 1000;
  // Stratux's order: the report, then its altitude.
  std::string lines = sentences.OnOwnship(Ownship());
  EXPECT_NE(lines.find("$GPRMC"), std::string::npos);
  EXPECT_EQ(lines.find("$GPGGA"), std::string::npos);
  lines = sentences.OnGeoAltitude(geo);
  EXPECT_NE(lines.find(",1,,,304.8,M,,M,,*"), std::string::npos) << lines;
  // A box that sends no message 11: the next message lets the GGA go without an altitude.
  sentences.OnOwnship(Ownship());
  lines = sentences.TakeWaitingGga();
  EXPECT_NE(lines.find(",1,,,,M,,M,,*"), std::string::npos) << lines;
  // Taking the GGA empties the slot, so it can't go out twice.
  EXPECT_EQ(sentences.TakeWaitingGga(), "");
  // An altitude before the report serves that report only.
  sentences.OnGeoAltitude(geo);
  // With the altitude already there, RMC and GGA leave in the same call. The next report finds it
  // used up and has to wait again.
  EXPECT_NE(sentences.OnOwnship(Ownship()).find(",304.8,M,"), std::string::npos);
  sentences.OnOwnship(Ownship());
  EXPECT_EQ(sentences.TakeWaitingGga().find(",304.8,M,"), std::string::npos);
}

TEST_F(OwnshipSentencesTest, InTheStreamTheGgaGoesOutWithTheAltitudeOfItsSecond) {
  gdl90::GeoAltitude geo;
  geo.altitudeFt = 4500;
  // Traffic comes last in the stream: by then the GGA must have gone out with its altitude, and
  // this second position must not disturb the fix.
  gdl90::TargetReport traffic = Ownship();
  traffic.address = 0x123456;
  std::string lines = Receive(Stream({gdl90::EncodeHeartbeat(Heartbeat(true)),
                                      gdl90::EncodeTargetReport(gdl90::kOwnshipReport, Ownship()),
                                      gdl90::EncodeGeoAltitude(geo),
                                      gdl90::EncodeTargetReport(gdl90::kTrafficReport, traffic)}));
  EXPECT_NE(lines.find(",1,,,1371.6,M,,M,,*"), std::string::npos) << lines;
  EXPECT_EQ(fix.Snapshot().gpsAltitudeFt, 4500);
  EXPECT_EQ(fix.Snapshot().fixQuality, 1);
}

TEST_F(OwnshipSentencesTest, StratuxAttitudeReachesTheAttitudeLibrary) {
  gdl90::AhrsReport a;
  a.hasRoll = a.hasPitch = a.hasHeading = true;
  a.rollDeg = 15.0;
  a.pitchDeg = 2.5;
  a.headingDeg = 50.2;
  // The attitude line takes the same way as the GPS sentences, through AcceptLine, and comes out
  // at the host that fix was given.
  Receive(Stream({gdl90::EncodeAhrsReport(a)}));
  ASSERT_EQ(host.attitude.size(), 1u);
  EXPECT_EQ(host.attitude[0], "$RPY,15.0,2.5,50.2*5D");  // the module's own example sentence
  std::optional<vanta::Attitude> parsed = vanta::ParseAttitudeSentence(host.attitude[0]);
  ASSERT_TRUE(parsed);
  EXPECT_DOUBLE_EQ(parsed->roll, 15.0);
  a.hasHeading = false;  // a box without heading: no sentence
  Receive(Stream({gdl90::EncodeAhrsReport(a)}));
  EXPECT_EQ(host.attitude.size(), 1u);
}

TEST_F(OwnshipSentencesTest, TrafficGoesToTheFeedAndOtherMessagesAreSkipped) {
  gdl90::TargetReport traffic = Ownship();
  traffic.address = 0x123456;
  traffic.callsign = "N825V";
  std::vector<uint8_t> uplink(436, 0x11);
  uplink[0] = 7;
  std::vector<uint8_t> shortTraffic = gdl90::EncodeTargetReport(gdl90::kTrafficReport, traffic);
  // The byte is removed before Stream frames the message, so the checksum fits the shortened
  // content and the length has to give it away.
  shortTraffic.pop_back();
  std::string lines = Receive(Stream({uplink, gdl90::EncodeTargetReport(gdl90::kTrafficReport, traffic), shortTraffic}));
  EXPECT_TRUE(lines.empty());
  std::vector<TrafficMessage> messages = feed.TakeAll();
  ASSERT_EQ(messages.size(), 1u);
  const auto& report = std::get<TrafficReport>(messages[0]);
  EXPECT_EQ(report.id.address, 0x123456u);
  EXPECT_EQ(report.callsign, "N825V");
  EXPECT_EQ(report.pressureAltitudeFt, 3400);
  EXPECT_NEAR(report.trackDeg, 42.1875, 1e-9);
  // The uplink is well formed but of no use here and counts as skipped; the short report counts as
  // malformed. Neither stops the good report between them.
  EXPECT_EQ(decoder.Skipped(), 1u);
  EXPECT_EQ(decoder.Malformed(), 1u);
}

}  // namespace
}  // namespace kestra
