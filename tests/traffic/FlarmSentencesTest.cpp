#include "traffic/FlarmSentences.h"

#include <gtest/gtest.h>

#include "core/NmeaChecksum.h"

namespace kestra {
namespace {

TEST(FlarmPflau, DecodesTheDocumentsExample) {
  // Three devices heard, transmitting, airborne, power good; an important alarm 30 degrees
  // left, an aircraft 32 m below at 755 m.
  std::optional<flarm::Status> s = flarm::ParsePflau("$PFLAU,3,1,2,1,2,-30,2,-32,755*56");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->devicesReceived, 3);
  EXPECT_TRUE(s->transmitting);
  EXPECT_EQ(s->gpsState, 2);
  EXPECT_TRUE(s->powerOk);
  EXPECT_EQ(s->alarmLevel, flarm::kImportantAlarm);
  ASSERT_TRUE(s->hasBearing);
  EXPECT_DOUBLE_EQ(s->relativeBearingDeg, -30);
  EXPECT_EQ(s->alarmType, flarm::kAircraftAlarm);
  EXPECT_DOUBLE_EQ(s->relativeVerticalM, -32);
  EXPECT_DOUBLE_EQ(s->relativeDistanceM, 755);
  EXPECT_FALSE(s->hasId);
}

TEST(FlarmPflau, QuietStateAndTheIdOfNewerDevices) {
  std::optional<flarm::Status> s = flarm::ParsePflau(NmeaSentence("PFLAU,0,1,1,1,0,,0,,,"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->alarmLevel, 0);
  EXPECT_FALSE(s->hasBearing);
  EXPECT_FALSE(s->hasVertical);
  EXPECT_FALSE(s->hasDistance);
  s = flarm::ParsePflau(NmeaSentence("PFLAU,2,1,2,1,3,,2,50,420,4B1A2C"));
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->hasBearing);  // a bearingless alarm
  EXPECT_TRUE(s->hasId);
  EXPECT_EQ(s->id, 0x4B1A2Cu);
  s = flarm::ParsePflau(NmeaSentence("PFLAU,2,1,2,1,1,10,41,50,420"));  // an alert zone, type in hex
  ASSERT_TRUE(s);
  EXPECT_EQ(s->alarmType, 0x41);
}

TEST(FlarmPflaa, DecodesTheDocumentsExample) {
  // FLARM ID DD8F12, 1234 m south and 1234 m east, 220 m above, flying south at 30 m/s and
  // sinking 1.4 m/s; a glider.
  std::optional<flarm::Target> t = flarm::ParsePflaa("$PFLAA,0,-1234,1234,220,2,DD8F12,180,,30,-1.4,1*19");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->alarmLevel, 0);
  EXPECT_DOUBLE_EQ(t->relativeNorthM, -1234);
  ASSERT_TRUE(t->hasEast);
  EXPECT_DOUBLE_EQ(t->relativeEastM, 1234);
  EXPECT_DOUBLE_EQ(t->relativeVerticalM, 220);
  EXPECT_EQ(t->idType, flarm::kFlarmId);
  EXPECT_EQ(t->id, 0xDD8F12u);
  ASSERT_TRUE(t->hasTrack);
  EXPECT_DOUBLE_EQ(t->trackDeg, 180);
  ASSERT_TRUE(t->hasSpeed);
  EXPECT_DOUBLE_EQ(t->groundSpeedMs, 30);
  ASSERT_TRUE(t->hasClimb);
  EXPECT_DOUBLE_EQ(t->climbRateMs, -1.4);
  EXPECT_EQ(t->aircraftType, 1);
}

TEST(FlarmPflaa, ATransponderTargetHasADistanceOnly) {
  // Newer devices add NoTrack, Source and RSSI.
  std::optional<flarm::Target> t = flarm::ParsePflaa(NmeaSentence("PFLAA,1,1500,,-120,1,A45FB9,,,,,9,0,1,-80"));
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->hasEast);
  EXPECT_DOUBLE_EQ(t->relativeNorthM, 1500);
  EXPECT_EQ(t->idType, flarm::kIcaoId);
  EXPECT_FALSE(t->hasTrack);
  EXPECT_FALSE(t->hasSpeed);
  EXPECT_EQ(t->aircraftType, 9);
}

TEST(FlarmSentences, RejectsWhatIsNotAWholeGoodSentence) {
  const char* const bad[] = {
      "$PFLAU,3,1,2,1,2,-30,2,-32,755*57",  // wrong checksum
      "$PFLAU,3,1,2,1,2,-30,2,-32,755",     // none
      "PFLAU,3,1,2,1,2,-30,2,-32,755*56",   // no '$'
  };
  for (const char* s : bad) EXPECT_FALSE(flarm::ParsePflau(s)) << s;
  const char* const badBodies[] = {
      "PFLAU,3,1,2,1,2,-30,2,-32",           // a field short
      "PFLAU,3,1,2,1,4,-30,2,-32,755",       // alarm level 4
      "PFLAU,3,1,2,1,2,-181,2,-32,755",      // bearing beyond 180
      "PFLAU,3,1,2,1,2,-30,2,-32,-5",        // negative distance
      "PFLAU,3,1,2,1,2,-30x,2,-32,755",      // trailing text
      "PFLAU,3,1,2,1,2,-30,2,-32,755,1234567",  // a seven-digit ID
      "PFLAU,,1,2,1,2,-30,2,-32,755",        // no receive count
      "PFLAA,0,-1234,1234,220,2,DD8F12,180,,30,-1.4",  // no aircraft type
      "PFLAA,0,,1234,220,2,DD8F12,180,,30,-1.4,1",     // no north
      "PFLAA,0,-1234,1234,220,2,,180,,30,-1.4,1",      // no ID
      "PFLAA,0,-1234,1234,220,2,DD8F12,400,,30,-1.4,1",  // track beyond 360
      "PFLAA,0,-1234,1234,220,2,DD8F12,180,,30,-1.4,G",  // type not a hexadecimal digit
      "PFLAA,0,1e3,1234,220,2,DD8F12,180,,30,-1.4,1",    // exponent
      "PFLAA,0,nan,1234,220,2,DD8F12,180,,30,-1.4,1",
      "PFLAA,0,-1234,1234,220,2,DD8F12,180,,-3,-1.4,1",  // negative speed
      "PFLAA,0,-1234,1234,220,2,DD8F12,180,,30,-1.4,1,,,,,,,,,,,",  // far too many fields
  };
  for (const char* body : badBodies) {
    const std::string sentence = NmeaSentence(body);
    EXPECT_FALSE(flarm::ParsePflau(sentence)) << body;
    EXPECT_FALSE(flarm::ParsePflaa(sentence)) << body;
  }
}

TEST(FlarmSentences, KnowsItsTwoIdentifiers) {
  EXPECT_TRUE(flarm::IsFlarmTrafficSentence("$PFLAU,0"));
  EXPECT_TRUE(flarm::IsFlarmTrafficSentence("$PFLAA,0"));
  EXPECT_FALSE(flarm::IsFlarmTrafficSentence("$PFLAE,A,0,0"));
  EXPECT_FALSE(flarm::IsFlarmTrafficSentence("$GPRMC,"));
  EXPECT_FALSE(flarm::IsFlarmTrafficSentence("$PFLAUX,"));
}

}  // namespace
}  // namespace kestra
