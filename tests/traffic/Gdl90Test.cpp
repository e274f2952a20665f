/*
 * Checks the GDL 90 code layer by layer: the CRC, the framer that cuts a byte stream into
 * messages, and the decoders and encoders of single messages. Decoders take a message without
 * flags, escapes or CRC, which is what the framer hands out and what gdl90::Frame wraps up again.
 * Fixed byte examples pin down the format itself, and round trips through the encoders cover
 * limits and signs. A framer keeps partial frames and its counters between Feed calls, so each
 * framer test starts with a new one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "traffic/Gdl90Crc.h"
#include "traffic/Gdl90Framer.h"
#include "traffic/Gdl90Messages.h"
#include "traffic/Gdl90Writer.h"

namespace kestra {
namespace {

using Bytes = std::vector<uint8_t>;

// The interface document's example of a whole frame: a heartbeat with its CRC 0x8BB3.
const Bytes kHeartbeatFrame = {0x7E, 0x00, 0x81, 0x41, 0xDB, 0xD0, 0x08, 0x02, 0xB3, 0x8B, 0x7E};
// The document's example traffic report: N825V, ICAO address 52642511 (octal), 44.90708 N
// 122.99488 W, 5000 ft, airborne on a true track of 45 degrees at 123 kt, climbing 64 fpm.
const Bytes kTrafficExample = {0x14, 0x00, 0xAB, 0x45, 0x49, 0x1F, 0xEF, 0x15, 0xA8, 0x89, 0x78, 0x0F, 0x09, 0xA9,
                               0x07, 0xB0, 0x01, 0x20, 0x01, 0x4E, 0x38, 0x32, 0x35, 0x56, 0x20, 0x20, 0x20, 0x00};

std::vector<Bytes> Messages(Gdl90Framer& framer, const Bytes& stream) {
  std::vector<Bytes> out;
  // The span is copied during the callback, so the result does not depend on how long the framer
  // keeps those bytes.
  framer.Feed(stream, [&](std::span<const uint8_t> m) { out.emplace_back(m.begin(), m.end()); });
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(Gdl90Crc, MatchesTheDocumentsHeartbeatExample) {
  // Takes off the opening flag in front and, at the end, two CRC bytes and the closing flag. The
  // CRC travels low byte first: B3 8B is 0x8BB3.
  const Bytes message(kHeartbeatFrame.begin() + 1, kHeartbeatFrame.end() - 3);
  EXPECT_EQ(Gdl90Crc(message), 0x8BB3);
  EXPECT_EQ(gdl90::Frame(message), kHeartbeatFrame);
}

TEST(Gdl90Crc, IsTheDocumentsFormNotXmodem) {
  // XMODEM's CRC of "123456789" is 0x31C3; the document's routine, which adds each byte after
  // the table step, gives 0xBEEF (worked out apart from this code, from the listing).
  const Bytes digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(Gdl90Crc(digits), 0xBEEF);
  EXPECT_EQ(Gdl90Crc({}), 0);
}

TEST(Gdl90Heartbeat, DecodesTheDocumentsExample) {
  Gdl90Framer framer;
  std::vector<Bytes> messages = Messages(framer, kHeartbeatFrame);
  ASSERT_EQ(messages.size(), 1u);
  std::optional<gdl90::Heartbeat> h = gdl90::DecodeHeartbeat(messages[0]);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->gpsPositionValid);
  EXPECT_TRUE(h->uatInitialized);
  EXPECT_FALSE(h->maintenanceRequired);
  EXPECT_TRUE(h->csaRequested);
  EXPECT_TRUE(h->utcOk);
  // The time stamp comes low byte first, DB D0, and bit 16 is clear: 53467 s = 14 h 51 min 7 s.
  EXPECT_EQ(h->secondsSinceMidnight, 0xD0DBu);  // 14:51:07 UTC
  // The two counts share two bytes, 08 02: the top five bits of 08 give 1 uplink, the low ten bits
  // of the pair give 2.
  EXPECT_EQ(h->uplinkMessages, 1);
  EXPECT_EQ(h->basicAndLongMessages, 2);
}

TEST(Gdl90Heartbeat, TimeStampBit16RidesInTheSecondStatusByte) {
  gdl90::Heartbeat h;
  h.utcOk = true;
  h.secondsSinceMidnight = 86399;  // 23:59:59 needs the 17th bit
  Bytes m = gdl90::EncodeHeartbeat(h);
  // 86399 is 0x1517F. The two time bytes hold 0x517F, and the remaining bit goes into the top of
  // status byte 2.
  EXPECT_EQ(m[2] & 0x80, 0x80);
  EXPECT_EQ(gdl90::DecodeHeartbeat(m)->secondsSinceMidnight, 86399u);
}

TEST(Gdl90TrafficReport, DecodesTheDocumentsExample) {
  std::optional<gdl90::TargetReport> r = gdl90::DecodeTargetReport(kTrafficExample);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->alertStatus, 0);
  EXPECT_EQ(r->addressType, gdl90::kAdsbIcao);
  // The leading zero makes this an octal literal; it equals 0xAB4549, bytes 2 to 4 of the message.
  EXPECT_EQ(r->address, 052642511u);
  ASSERT_TRUE(r->hasPosition);
  // The document's figures, within the message's resolution of 180 / 2^23 degrees.
  EXPECT_NEAR(r->latitudeDeg, 44.90708, 180.0 / (1 << 23));
  EXPECT_NEAR(r->longitudeDeg, -122.99488, 180.0 / (1 << 23));
  ASSERT_TRUE(r->hasAltitude);
  // Altitude is a 12-bit code of 25 ft steps from -1000 ft: 0x0F0 is 240, and 240 * 25 - 1000 =
  // 5000.
  EXPECT_EQ(r->pressureAltitudeFt, 5000);
  EXPECT_TRUE(r->airborne);
  EXPECT_FALSE(r->extrapolated);
  EXPECT_EQ(r->trackKind, gdl90::TrackKind::kTrueTrack);
  EXPECT_EQ(r->nic, 10);
  EXPECT_EQ(r->nacp, 9);
  ASSERT_TRUE(r->hasHorizontalVelocity);
  EXPECT_EQ(r->horizontalVelocityKt, 123);
  ASSERT_TRUE(r->hasVerticalVelocity);
  EXPECT_EQ(r->verticalVelocityFpm, 64);
  // One byte covers the full circle: 0x20 is 32, and 32 * 360 / 256 = 45 degrees.
  EXPECT_DOUBLE_EQ(r->trackDeg, 45.0);
  EXPECT_EQ(r->emitterCategory, 1);  // light
  EXPECT_EQ(r->callsign, "N825V");
  EXPECT_EQ(r->priorityCode, 0);
}

TEST(Gdl90TrafficReport, WriterGivesTheDocumentsExampleBack) {
  gdl90::TargetReport r = *gdl90::DecodeTargetReport(kTrafficExample);
  EXPECT_EQ(gdl90::EncodeTargetReport(gdl90::kTrafficReport, r), kTrafficExample);
}

TEST(Gdl90TrafficReport, FieldCodesThatMeanNothingKnown) {
  Bytes m = kTrafficExample;
  // No position: latitude, longitude and NIC all zero.
  for (size_t i = 5; i < 11; ++i) m[i] = 0;
  // NIC is the upper half of byte 13; the lower half, NACp, is left as it was. Zero coordinates
  // alone are a real place, so NIC has to be zero too before they mean no position.
  m[13] &= 0x0F;
  m[11] = 0xFF;  // altitude 0xFFF
  // The altitude ends in the upper half of byte 12. The lower half holds the airborne and track
  // bits, which must survive.
  m[12] = 0xF0 | (m[12] & 0x0F);
  // The two 12-bit velocities share bytes 14 to 16: FF F8 00 splits into FFF and 800, each field's
  // code for not available.
  m[14] = 0xFF;  // horizontal 0xFFF, vertical 0x800
  m[15] = 0xF8;
  m[16] = 0x00;
  std::optional<gdl90::TargetReport> r = gdl90::DecodeTargetReport(m);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->hasPosition);
  EXPECT_FALSE(r->hasAltitude);
  EXPECT_FALSE(r->hasHorizontalVelocity);
  EXPECT_FALSE(r->hasVerticalVelocity);
}

TEST(Gdl90TrafficReport, SignedFieldsAtTheirLimits) {
  struct Case {
    double lat, lon;
    // Both must fall on whole steps to come back exactly. 101350 ft is (101350 + 1000) / 25 = 4094
    // = 0xFFE, one below the code for no altitude; 32640 fpm is 510 steps of 64.
    int altitude, vertical;
  } cases[] = {
      {-33.9, 151.2, -1000, -64},     // south and east; the lowest altitude code
      {89.99999, -179.99998, 101350, 32640},  // the highest altitude code (0xFFE) and climb
      {0.0001, -0.0001, 0, -32640},
  };
  for (const Case& c : cases) {
    gdl90::TargetReport r;
    r.hasPosition = true;
    r.latitudeDeg = c.lat;
    r.longitudeDeg = c.lon;
    r.nic = 8;
    r.hasAltitude = true;
    r.pressureAltitudeFt = c.altitude;
    r.hasVerticalVelocity = true;
    r.verticalVelocityFpm = c.vertical;
    std::optional<gdl90::TargetReport> back =
        gdl90::DecodeTargetReport(gdl90::EncodeTargetReport(gdl90::kOwnshipReport, r));
    ASSERT_TRUE(back) << c.lat;
    // Angles are sent in steps of 180 / 2^23 degrees, about 0.00002, so a round trip may be off by
    // up to one step.
    EXPECT_NEAR(back->latitudeDeg, c.lat, 180.0 / (1 << 23)) << c.lat;
    EXPECT_NEAR(back->longitudeDeg, c.lon, 180.0 / (1 << 23)) << c.lat;
    EXPECT_EQ(back->pressureAltitudeFt, c.altitude) << c.lat;
    EXPECT_EQ(back->verticalVelocityFpm, c.vertical) << c.lat;
  }
}

TEST(Gdl90TrafficReport, UnusedVerticalCodesAreNoVelocity) {
  Bytes m = kTrafficExample;
  // The upper half of byte 15 belongs to the horizontal velocity and is kept. 0x1FF is 511, one
  // above the 510 that stands for 32640 fpm.
  m[15] = (m[15] & 0xF0) | 0x01;  // 0x1FF: above the largest climb code
  m[16] = 0xFF;
  EXPECT_FALSE(gdl90::DecodeTargetReport(m)->hasVerticalVelocity);
}

TEST(Gdl90Messages, WrongLengthOrIdGivesNothing) {
  // A report has a fixed length of 28 bytes; one too few and one too many must both be refused,
  // not read in part.
  Bytes shortReport(kTrafficExample.begin(), kTrafficExample.end() - 1);
  Bytes longReport = kTrafficExample;
  longReport.push_back(0);
  Bytes wrongId = kTrafficExample;
  wrongId[0] = 30;
  EXPECT_FALSE(gdl90::DecodeTargetReport(shortReport));
  EXPECT_FALSE(gdl90::DecodeTargetReport(longReport));
  EXPECT_FALSE(gdl90::DecodeTargetReport(wrongId));
  EXPECT_FALSE(gdl90::DecodeHeartbeat(Bytes{0x00, 0x81}));
  EXPECT_FALSE(gdl90::DecodeGeoAltitude(Bytes{0x0B, 0x00}));
  EXPECT_FALSE(gdl90::DecodeAhrsReport(Bytes{0x4C, 0x45, 0x01}));
  EXPECT_FALSE(gdl90::DecodeAhrsReport(Bytes{0x4C, 0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0}));  // another vendor's 0x4C
}

TEST(Gdl90GeoAltitude, FiveFootStepsSignedAndTheMeritField) {
  // FF EC is -20 in two's complement, and -20 * 5 ft = -100 ft.
  Bytes m = {0x0B, 0xFF, 0xEC, 0x00, 0x0A};  // -20 steps, VFOM 10 m
  std::optional<gdl90::GeoAltitude> g = gdl90::DecodeGeoAltitude(m);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->altitudeFt, -100);
  EXPECT_FALSE(g->verticalWarning);
  ASSERT_TRUE(g->hasVfom);
  EXPECT_EQ(g->vfomMetres, 10);
  // 0x03E8 is 1000 steps, or 5000 ft. In FF FF the top bit is the warning, and the other fifteen,
  // all set, mean that no VFOM is available.
  g = gdl90::DecodeGeoAltitude(Bytes{0x0B, 0x03, 0xE8, 0xFF, 0xFF});
  EXPECT_EQ(g->altitudeFt, 5000);
  EXPECT_TRUE(g->verticalWarning);
  EXPECT_FALSE(g->hasVfom);
}

TEST(Gdl90Ahrs, TenthsOfDegreesAndTheNotAvailableCode) {
  gdl90::AhrsReport a;
  a.hasRoll = a.hasPitch = a.hasHeading = true;
  a.rollDeg = -15.3;
  a.pitchDeg = 2.5;
  a.headingDeg = 359.9;
  std::optional<gdl90::AhrsReport> back = gdl90::DecodeAhrsReport(gdl90::EncodeAhrsReport(a));
  ASSERT_TRUE(back);
  // Tenths travel as whole numbers, here -153, so a value with one decimal comes back without
  // drift.
  EXPECT_DOUBLE_EQ(back->rollDeg, -15.3);
  EXPECT_DOUBLE_EQ(back->pitchDeg, 2.5);
  EXPECT_DOUBLE_EQ(back->headingDeg, 359.9);
  a.hasHeading = false;
  back = gdl90::DecodeAhrsReport(gdl90::EncodeAhrsReport(a));
  EXPECT_TRUE(back->hasRoll);
  // Each angle has its own not-available code; leaving out the heading must not take the roll with
  // it.
  EXPECT_FALSE(back->hasHeading);
}

TEST(Gdl90Framer, EscapedFlagAndEscapeBytesComeBackWhole) {
  // A message whose data and CRC hold both special bytes.
  const Bytes message = {0x14, 0x7E, 0x7D, 0x5E, 0x5D, 0x20};
  Bytes frame = gdl90::Frame(message);
  // The loop leaves out the two real flags at the ends. Only 0x7E is barred in between, because
  // 0x7D does appear there as the escape byte itself.
  for (size_t i = 1; i + 1 < frame.size(); ++i) EXPECT_NE(frame[i], 0x7E) << i;
  Gdl90Framer framer;
  std::vector<Bytes> got = Messages(framer, frame);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], message);
}

TEST(Gdl90Framer, ABadFrameCostsOnlyItself) {
  Bytes badCrc = kHeartbeatFrame;
  // Changes one bit of the data and leaves the CRC as it was.
  badCrc[3] ^= 0x01;
  Bytes badEscape = {0x7E, 0x00, 0x81, 0x7D, 0x7E};  // an escape right before the flag
  // Only two bytes stand between the flags, which the CRC alone would fill, leaving no message.
  Bytes tooShort = {0x7E, 0x00, 0x01, 0x7E};
  Bytes tooLong = {0x7E};
  tooLong.insert(tooLong.end(), Gdl90Framer::kLargestMessage + 10, 0x07);
  tooLong.push_back(0x7E);
  const Bytes good = gdl90::Frame(kTrafficExample);
  Gdl90Framer framer;
  // A good frame follows each kind of damage, so a framer that failed to recover would return
  // fewer than three. Where two frames meet, two flags stand side by side; the counts below show
  // that this empty gap is not taken for an error.
  std::vector<Bytes> got = Messages(framer, Concat({badCrc, good, badEscape, good, tooShort, tooLong, good}));
  ASSERT_EQ(got.size(), 3u);
  for (const Bytes& m : got) EXPECT_EQ(m, kTrafficExample);
  EXPECT_EQ(framer.Stats().messages, 3u);
  EXPECT_EQ(framer.Stats().badCrc, 1u);
  EXPECT_EQ(framer.Stats().badEscape, 1u);
  // One for the frame that is too short and one for the frame that is too long.
  EXPECT_EQ(framer.Stats().badLength, 2u);
}

TEST(Gdl90Framer, JoinsAFrameAcrossChunksAndSkipsAHalfFrameAtTheStart) {
  const Bytes frame = gdl90::Frame(kTrafficExample);
  // Begins nine bytes into a frame. What comes before the first flag is skipped without being
  // counted as an error, as the zero sum at the end requires.
  Bytes stream = Concat({Bytes(frame.begin() + 9, frame.end()), frame, frame});  // joined mid-frame
  Gdl90Framer framer;
  size_t count = 0;
  for (size_t at = 0; at < stream.size(); at += 5) {  // five bytes at a time
    // The last piece may be shorter than five bytes; without the limit the span would run past the
    // end of the stream.
    const size_t n = std::min<size_t>(5, stream.size() - at);
    framer.Feed(std::span<const uint8_t>(stream.data() + at, n), [&](std::span<const uint8_t> m) {
      EXPECT_EQ(Bytes(m.begin(), m.end()), kTrafficExample);
      ++count;
    });
  }
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(framer.Stats().badCrc + framer.Stats().badLength + framer.Stats().badEscape, 0u);
}

TEST(Gdl90Framer, SharedFlagsBetweenFrames) {
  Bytes a = gdl90::Frame(kTrafficExample);
  Bytes b = gdl90::Frame(Bytes(kHeartbeatFrame.begin() + 1, kHeartbeatFrame.end() - 3));
  a.pop_back();  // "7E msg 7E msg 7E": one flag closes the first frame and opens the next
  Gdl90Framer framer;
  // Both messages must come out although only three flags are sent; a framer that waited for a
  // separate opening flag would lose the heartbeat.
  EXPECT_EQ(Messages(framer, Concat({a, b})).size(), 2u);
}

}  // namespace
}  // namespace kestra
