/*
 * Checks how reports become the traffic picture that is drawn and warned from. Reports go in
 * through Apply or ApplyAll with a tick, and Picture takes the ownship, a filter and the present
 * tick to place, sort, age and classify the targets and to choose the alert. Ticks are plain
 * numbers of milliseconds, so nothing waits. The table remembers the ownship's address, callsigns
 * and former distances, so the order of calls counts, and Picture itself drops what is too old.
 * The closing tests cover the clock positions and the feed that queues messages between ticks.
 */
#include "traffic/TrafficTable.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/NmeaChecksum.h"
#include "traffic/TrafficFeed.h"

namespace kestra {
namespace {

constexpr double kNm = 1.0 / kNmPerRad;  // one nautical mile of latitude, in radians

// Westchester County at 3000 ft, flying north at 100 kt.
OwnshipState Own() {
  OwnshipState own;
  own.position = GeoPoint(41.067 * kRadPerDeg, -73.708 * kRadPerDeg);
  own.trackTrueDeg = 0;
  own.speedKt = 100;
  own.altitudeFt = 3000;
  return own;
}

// An ADS-B target `northNm` north of the ownship at `altitudeFt`.
TrafficReport Adsb(uint32_t address, double northNm, int altitudeFt) {
  TrafficReport r;
  r.id = {TrafficId::Space::kIcao, address};
  r.placement = TrafficPlacement::kAbsolute;
  r.position = GeoPoint(Own().position.lat + northNm * kNm, Own().position.lon);
  r.pressureAltitudeFt = altitudeFt;
  return r;
}

// Unlike Adsb, this gives metres from the ownship and a relative altitude ready made, so it has no
// place on the map until the ownship's position is known.
TrafficReport Flarm(uint32_t id, double northM, double eastM, int relativeFt, int alarm = 0) {
  TrafficReport r;
  r.id = {TrafficId::Space::kFlarm, id};
  r.origin = TrafficOrigin::kFlarm;
  r.placement = TrafficPlacement::kNorthEast;
  r.northM = northM;
  r.eastM = eastM;
  r.relativeAltitudeFt = relativeFt;
  r.alarmLevel = alarm;
  return r;
}

class TrafficTableTest : public ::testing::Test {
 protected:
  // Reads the filter afresh, so a test can change it between two pictures.
  TrafficPicture Picture(Tick now) { return table.Picture(Own(), filter, now); }
  TrafficTable table;
  TrafficFilter filter;
};

TEST_F(TrafficTableTest, FadesAfterTenSecondsAndGoesAfterTwenty) {
  // Heard at 1000, so the steps below look at ages of 0, 9999, 10000, 19999 and 20000 ms: both
  // limits take effect on the very millisecond.
  table.Apply(Adsb(0xA1, 3, 3500), 1000);
  struct Step {
    Tick now;
    size_t count;
    bool fading;
  } steps[] = {{1000, 1, false}, {10999, 1, false}, {11000, 1, true}, {20999, 1, true}, {21000, 0, false}};
  for (const Step& s : steps) {
    TrafficPicture p = Picture(s.now);
    ASSERT_EQ(p.targets.size(), s.count) << s.now;
    if (s.count) {
      EXPECT_EQ(p.targets[0].fading, s.fading) << s.now;
    }
  }
  // Size takes no tick, so the last Picture must have removed the target and not merely left it
  // out.
  EXPECT_EQ(table.Size(), 0u);
}

TEST_F(TrafficTableTest, PlacesAdsbAndFlarmTargetsAroundTheOwnship) {
  table.Apply(Adsb(0xA1, 2, 2500), 0);
  table.Apply(Flarm(0xF1, 0, 1852, 150), 0);  // 1 nm east
  TrafficPicture p = Picture(0);
  ASSERT_EQ(p.targets.size(), 2u);
  const TrafficTarget& flarm = p.targets[0];  // nearest first
  EXPECT_EQ(flarm.id.address, 0xF1u);
  EXPECT_NEAR(flarm.distanceNm, 1.0, 1e-9);
  EXPECT_NEAR(flarm.bearingTrueDeg, 90.0, 1e-9);
  EXPECT_TRUE(flarm.placed);
  // The place was worked out from metres north and east. Measuring back from the ownship shows
  // that it fits the distance and bearing above.
  EXPECT_NEAR(BearingDeg(Own().position, flarm.position), 90.0, 0.01);
  EXPECT_NEAR(DistanceNm(Own().position, flarm.position), 1.0, 1e-6);
  EXPECT_EQ(flarm.relativeAltitudeFt, 150);
  EXPECT_EQ(flarm.altitudeFt, 3150);
  const TrafficTarget& adsb = p.targets[1];
  EXPECT_NEAR(adsb.distanceNm, 2.0, 1e-6);
  EXPECT_NEAR(adsb.bearingTrueDeg, 0.0, 1e-6);
  EXPECT_EQ(adsb.relativeAltitudeFt, -500);  // against the receiver's altitude
}

TEST_F(TrafficTableTest, TheBoxsPressureAltitudeIsTheBasisForAdsb) {
  OwnshipReport own;
  own.id = {TrafficId::Space::kIcao, 0xABCDEF};
  own.pressureAltitudeFt = 2800;  // a low-pressure day: 200 ft below the GPS altitude
  table.Apply(own, 0);
  table.Apply(Adsb(0xA1, 2, 3300), 0);
  table.Apply(Flarm(0xF1, 500, 0, -100), 0);
  TrafficPicture p = Picture(0);
  ASSERT_EQ(p.targets.size(), 2u);
  // 3300 - 2800 = 500. Against the GPS altitude of 3000 it would be 300.
  EXPECT_EQ(p.targets[1].relativeAltitudeFt, 500);
  EXPECT_EQ(p.targets[0].relativeAltitudeFt, -100);  // FLARM measures it itself
}

TEST_F(TrafficTableTest, TheOwnshipIsNeverTraffic) {
  OwnshipReport own;
  own.id = {TrafficId::Space::kIcao, 0xABCDEF};
  table.Apply(Adsb(0xABCDEF, 0, 3000), 0);  // heard before the box named its own address
  // Learning the address must also remove the entry made before, besides keeping later echoes out.
  table.Apply(own, 0);
  table.Apply(Adsb(0xABCDEF, 0, 3000), 100);  // its own ADS-B or TIS-B echo
  TrafficReport tisb = Adsb(0xABCDEF, 0.01, 3000);
  table.Apply(tisb, 200);
  // One bit away from the own address: the whole address has to match, not a part of it.
  table.Apply(Adsb(0xABCDEE, 1, 3000), 200);
  TrafficPicture p = Picture(300);
  ASSERT_EQ(p.targets.size(), 1u);
  EXPECT_EQ(p.targets[0].id.address, 0xABCDEEu);
}

TEST_F(TrafficTableTest, ThreatClasses) {
  // The rows sit on both sides of the limits. Closing makes an alert only when the target is near
  // in height as well, at 300 ft but not at 600, while a FLARM level of 2 alerts at a distance and
  // height that would otherwise be kOther.
  struct Case {
    const char* what;
    double northNm;
    int relativeFt;
    int alarm;
    bool closing;
    TrafficThreat threat;
  } cases[] = {
      {"far", 8, 0, 0, false, TrafficThreat::kOther},
      {"near but high", 3, 1300, 0, false, TrafficThreat::kOther},
      {"proximate", 5.9, -1200, 0, false, TrafficThreat::kProximate},
      {"close, not closing", 0.4, 300, 0, false, TrafficThreat::kProximate},
      {"close and closing", 0.4, 300, 0, true, TrafficThreat::kAlert},
      {"closing, too high", 0.4, 600, 0, true, TrafficThreat::kProximate},
      {"FLARM important alarm far off", 3, 2000, 2, false, TrafficThreat::kAlert},
      {"FLARM low alarm", 3, 2000, 1, false, TrafficThreat::kOther},
  };
  for (const Case& c : cases) {
    TrafficTarget t;
    t.distanceNm = c.northNm;
    t.relativeAltitudeFt = c.relativeFt;
    t.alarmLevel = c.alarm;
    t.closing = c.closing;
    EXPECT_EQ(ThreatOf(t), c.threat) << c.what;
  }
  TrafficTarget unknownAltitude;
  unknownAltitude.distanceNm = 0.3;
  unknownAltitude.closing = true;
  EXPECT_EQ(ThreatOf(unknownAltitude), TrafficThreat::kAlert);  // level unless known otherwise
  unknownAltitude.airborne = false;
  EXPECT_EQ(ThreatOf(unknownAltitude), TrafficThreat::kProximate);  // parked on the field
  // Unknown distance is treated the other way round from unknown altitude: it doesn't count as
  // near.
  TrafficTarget noDistance;
  EXPECT_EQ(ThreatOf(noDistance), TrafficThreat::kOther);
}

TEST_F(TrafficTableTest, ClosingFromTheVelocitiesAndElseFromTheDistance) {
  // Head-on from 0.4 nm ahead, flying south: closing at once.
  TrafficReport headOn = Adsb(0xA1, 0.4, 3200);
  // Both fly at 100 kt towards each other, so the gap of 0.4 nm shrinks at 200 kt and is gone in
  // about 7 seconds.
  headOn.trackDeg = 180;
  headOn.speedKt = 100;
  // Same place, but fast away north: not closing.
  TrafficReport away = Adsb(0xA2, 0.45, 3200);
  // 200 kt ahead of the ownship's 100 opens the gap by 100 kt. Being near isn't enough to count as
  // closing.
  away.trackDeg = 0;
  away.speedKt = 200;
  table.Apply(headOn, 0);
  table.Apply(away, 0);
  TrafficPicture p = Picture(0);
  ASSERT_EQ(p.targets.size(), 2u);
  EXPECT_TRUE(p.targets[0].closing);
  EXPECT_EQ(p.targets[0].threat, TrafficThreat::kAlert);
  EXPECT_FALSE(p.targets[1].closing);
  // A FLARM target without a track: the distance from tick to tick tells.
  table.Clear();
  table.Apply(Flarm(0xF1, 900, 0, 0), 0);
  EXPECT_FALSE(Picture(0).targets[0].closing);  // nothing to compare with yet
  table.Apply(Flarm(0xF1, 800, 0, 0), 500);
  EXPECT_TRUE(Picture(500).targets[0].closing);
  // 50 m farther than the last time, though still nearer than at first: the latest change decides.
  table.Apply(Flarm(0xF1, 850, 0, 0), 1000);
  EXPECT_FALSE(Picture(1000).targets[0].closing);
}

TEST_F(TrafficTableTest, TheAlertIsTheMostUrgentThenTheNearestAndClearsItself) {
  // 424 m away at level 2. F3 has the same level at 100 m, and F2 has level 3 at 2000 m, so the
  // level must win over the distance first and the distance must break the tie later.
  table.Apply(Flarm(0xF1, 300, 300, 0, 2), 0);
  table.Apply(Flarm(0xF2, -2000, 0, 0, 3), 0);  // urgent, behind
  table.Apply(Flarm(0xF3, 100, 0, 0, 2), 0);
  TrafficPicture p = Picture(0);
  ASSERT_TRUE(p.alert);
  EXPECT_EQ(p.alert->target.id.address, 0xF2u);
  EXPECT_EQ(p.alert->clock, 6);
  table.Apply(Flarm(0xF2, -2000, 0, 0, 0), 1000);  // FLARM lowers it
  p = Picture(1000);
  ASSERT_TRUE(p.alert);
  EXPECT_EQ(p.alert->target.id.address, 0xF3u);
  EXPECT_EQ(p.alert->clock, 12);
  // The box falls silent: the alert goes once the reports are five seconds old, the
  // targets stay (fading later).
  p = Picture(4999);
  // F3 was last reported at 0, so its age is 4999 here and 5000 in the next picture; the later
  // report on F2 doesn't prolong it.
  EXPECT_TRUE(p.alert);
  p = Picture(5000);
  EXPECT_FALSE(p.alert);
  EXPECT_EQ(p.targets.size(), 3u);
  filter.alertsOn = false;
  table.Apply(Flarm(0xF3, 100, 0, 0, 3), 7000);
  p = Picture(7000);
  EXPECT_FALSE(p.alert);
  EXPECT_EQ(p.targets[0].threat, TrafficThreat::kAlert);  // still drawn as one
}

TEST_F(TrafficTableTest, FlarmsOwnAlarmRecordStandsInOnlyForTargetsItHasNot) {
  TrafficFeed feed;
  // A bearingless transponder alarm: no $PFLAA carries it.
  ASSERT_TRUE(feed.OfferFlarmSentence(NmeaSentence("PFLAU,1,1,2,1,2,,2,60,600")));
  table.ApplyAll(feed.TakeAll(), 0);
  TrafficPicture p = Picture(0);
  ASSERT_EQ(p.targets.size(), 1u);
  // With a distance but no bearing the target can't be put at a point, so it is shown as a ring
  // around the ownship.
  EXPECT_TRUE(p.targets[0].ring);
  EXPECT_FALSE(p.targets[0].placed);
  EXPECT_NEAR(p.targets[0].distanceNm, 600 / 1852.0, 1e-9);
  // 60 m are 196.85 ft, rounded to the nearest foot.
  EXPECT_EQ(p.targets[0].relativeAltitudeFt, 197);
  ASSERT_TRUE(p.alert);
  // 0 stands for no known direction; straight ahead would be 12.
  EXPECT_EQ(p.alert->clock, 0);
  // A directional alarm that $PFLAA also reports: shown once, as the $PFLAA target.
  ASSERT_TRUE(feed.OfferFlarmSentence(NmeaSentence("PFLAU,1,1,2,1,2,90,2,60,600,DD8F12")));
  ASSERT_TRUE(feed.OfferFlarmSentence(NmeaSentence("PFLAA,2,0,600,60,2,DD8F12,270,,40,0,1")));
  table.ApplyAll(feed.TakeAll(), 1000);
  p = Picture(1000);
  // The ring from the first alarm is just one second old and can't have aged out, so the count of
  // one shows that it was taken away.
  ASSERT_EQ(p.targets.size(), 1u);
  EXPECT_EQ(p.targets[0].id.address, 0xDD8F12u);
  // 600 m east of an ownship flying north is 90 degrees to the right.
  EXPECT_EQ(p.alert->clock, 3);
  // The alarm is over.
  ASSERT_TRUE(feed.OfferFlarmSentence(NmeaSentence("PFLAU,1,1,2,1,0,,0,,")));
  ASSERT_TRUE(feed.OfferFlarmSentence(NmeaSentence("PFLAA,0,0,600,60,2,DD8F12,90,,40,0,1")));  // turned away
  // At 600 m, or 0.32 nm, and 197 ft a closing target would be an alert even at level 0. With a
  // track of 90 it flies away to the east, so the alert can end.
  table.ApplyAll(feed.TakeAll(), 2000);
  p = Picture(2000);
  EXPECT_FALSE(p.alert);
  EXPECT_EQ(table.Size(), 1u);
  // Obstacle alarms are no traffic.
  EXPECT_TRUE(feed.OfferFlarmSentence(NmeaSentence("PFLAU,1,1,2,1,3,10,3,-20,300")));
  // The sentence was accepted all the same: true says that the feed dealt with it, not that it
  // queued a message.
  EXPECT_TRUE(feed.TakeAll().empty());
}

TEST_F(TrafficTableTest, TheAltitudeBandLeavesOutAllButAlerts) {
  // The limit itself is still inside the band: 3000 - 300 = 2700 stays in.
  filter.bandFt = 2700;
  table.Apply(Adsb(0xA1, 3, 5800), 0);    // 2800 above: out
  table.Apply(Adsb(0xA2, 3, 300), 0);     // 2700 below: in
  table.Apply(Flarm(0xF1, 900, 0, 4000, 3), 0);  // out of the band but an alarm
  TrafficPicture p = Picture(0);
  ASSERT_EQ(p.targets.size(), 2u);
  EXPECT_EQ(p.targets[0].id.address, 0xF1u);
  EXPECT_EQ(p.targets[1].id.address, 0xA2u);
}

TEST_F(TrafficTableTest, KeepsTheCallsignWhenFlarmReportsTheSameIcaoAircraft) {
  TrafficReport adsb = Adsb(0x3C6545, 1, 3000);
  adsb.callsign = "DLH4AB";
  table.Apply(adsb, 0);
  TrafficReport flarm = Flarm(0x3C6545, 1852, 0, 0);
  // An id is a space and an address together, so the FLARM report has to name the ICAO space to
  // meet the same entry.
  flarm.id.space = TrafficId::Space::kIcao;
  table.Apply(flarm, 500);
  TrafficPicture p = Picture(500);
  ASSERT_EQ(p.targets.size(), 1u);
  // The FLARM report has no callsign, and an empty one must not wipe out the known one. The origin
  // does follow the newer report.
  EXPECT_EQ(p.targets[0].callsign, "DLH4AB");
  EXPECT_EQ(p.targets[0].origin, TrafficOrigin::kFlarm);
}

TEST_F(TrafficTableTest, AFloodOfAddressesIsCapped) {
  // 50 more addresses than the table may hold, one per tick. The test counts what is left and
  // leaves open which ones go.
  for (uint32_t a = 1; a <= TrafficTable::kMaxTargets + 50; ++a) table.Apply(Adsb(a, 1, 3000), a);
  EXPECT_EQ(table.Size(), TrafficTable::kMaxTargets);
  TrafficPicture p = Picture(TrafficTable::kMaxTargets + 50);
  EXPECT_EQ(p.targets.size(), TrafficTable::kMaxTargets);
}

TEST_F(TrafficTableTest, WithoutAnOwnshipFixAdsbTargetsStillHaveTheirPlace) {
  table.Apply(Adsb(0xA1, 1, 3000), 0);
  table.Apply(Flarm(0xF1, 100, 100, 0), 0);
  // A default OwnshipState has no position. FLARM still knows how far its target is, ADS-B still
  // knows where its target is, and what needs both ends stays unknown.
  TrafficPicture p = table.Picture(OwnshipState{}, filter, 0);
  ASSERT_EQ(p.targets.size(), 2u);
  EXPECT_FALSE(p.targets[0].placed);  // FLARM: a distance, but no place without the ownship's
  EXPECT_NEAR(p.targets[0].distanceNm, std::hypot(100, 100) / 1852, 1e-9);
  EXPECT_TRUE(p.targets[1].placed);
  // An unknown distance sorts behind the known ones, which is why this target comes second.
  EXPECT_EQ(p.targets[1].distanceNm, kNoDistance);
  EXPECT_EQ(p.targets[1].relativeAltitudeFt, kNoAltitude);
}

TEST(TrafficClock, PositionsAroundTheDial) {
  // Every hour is 30 degrees wide with its number in the middle, so 12 turns into 1 at 15 degrees.
  // Bearing 10 on track 350 gives -340, which is 20 once wrapped, hence 1 o'clock. Without a
  // bearing or a track the answer is 0.
  struct Case {
    double bearing, track;
    int clock;
  } cases[] = {{0, 0, 12}, {90, 0, 3}, {14.9, 0, 12}, {15.1, 0, 1}, {200, 20, 6}, {10, 350, 1}, {330, 0, 11},
               {kNoAngle, 0, 0}, {90, kNoAngle, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClockPosition(c.bearing, c.track), c.clock) << c.bearing << " " << c.track;
}

TEST(TrafficFeedTest, KeepsTheNewestWhenTheTickStalls) {
  TrafficFeed feed;
  // Three more than fit: addresses 0, 1 and 2 are pushed out, so the oldest one left is 3.
  for (size_t i = 0; i < TrafficFeed::kMaxWaiting + 3; ++i) {
    TrafficReport r;
    r.id.address = static_cast<uint32_t>(i);
    feed.Push(r);
  }
  std::vector<TrafficMessage> all = feed.TakeAll();
  ASSERT_EQ(all.size(), TrafficFeed::kMaxWaiting);
  EXPECT_EQ(std::get<TrafficReport>(all.front()).id.address, 3u);
  EXPECT_EQ(feed.Dropped(), 3u);
  EXPECT_TRUE(feed.TakeAll().empty());
  // False both for a sentence of another kind and for a FLARM sentence that can't be read.
  EXPECT_FALSE(feed.OfferFlarmSentence("$GPRMC,1*00"));
  EXPECT_FALSE(feed.OfferFlarmSentence("$PFLAA,broken*00"));
}

}  // namespace
}  // namespace kestra
