/*
 * Checks the built-in flight simulator, from its heading arithmetic to whole simulated flights.
 * StartAt stores the start position in the settings and builds the document; SetSimulator(true)
 * then fills in position, heading, speed and altitude, commands change these values, and each Tick
 * advances the flight by half a second. Time is thus counted in ticks, and an hour of flight needs
 * no waiting.
 */
#include <gtest/gtest.h>

#include "nav/CommandIds.h"
#include "nav/DocumentFixture.h"

namespace kestra {
namespace {

using test::Deg;
using test::Offset;

class SimulatorTest : public test::DocumentFixture {
 protected:
  // The position is stored as text, as the settings hold it, before the document exists. An empty
  // string stands for a missing value.
  void StartAt(const char* lat, const char* lon) {
    settings.SetString("Options", "SimLat", lat, true);
    settings.SetString("Options", "SimLon", lon, true);
    MakeDoc();
  }
  Simulator& Sim() { return doc->Sim(); }
  // The same place as the texts "40.0" and "-74.0", for measuring from the start.
  GeoPoint start = Deg(40, -74);
};

TEST(SimulatorTurns, HeadingWrapsAroundNorth) {
  ManualTickClock clock(1);
  Simulator sim(clock);
  sim.TurnSimulator(5);
  EXPECT_EQ(sim.headingMag, Simulator::kNoHeading) << "no heading, no turn";
  struct Case {
    // Headings stay within 0 to 359: 3 - 5 is -2 and becomes 358, 358 + 5 is 363 and becomes 3.
    int from, delta, to;
  } cases[] = {{3, -5, 358}, {358, 5, 3}, {0, -1, 359}, {180, 1, 181}};
  for (const Case& c : cases) {
    sim.headingMag = c.from;
    sim.TurnSimulator(c.delta);
    EXPECT_EQ(sim.headingMag, c.to) << c.from << " " << c.delta;
  }
}

TEST_F(SimulatorTest, KeysDoNothingOutsideTheSimulator) {
  MakeDoc();
  // The commands still count as handled, but the simulator's values keep their defaults.
  for (int command : {cmd::kShiftLeft, cmd::kShiftRight, cmd::kKeyQ, cmd::kKeyA, cmd::kKeyW, cmd::kKeyS,
                      cmd::kTurnLeft, cmd::kTurnRight})
    EXPECT_TRUE(doc->OnCommand(command));
  EXPECT_EQ(Sim().headingMag, Simulator::kNoHeading);
  EXPECT_EQ(Sim().altitudeFt, 2000);
  EXPECT_EQ(Sim().speedKt, kNoAngle);
}

TEST_F(SimulatorTest, SpeedAndAltitudeLimits) {
  StartAt("40.0", "-74.0");
  doc->SetSimulator(true);
  EXPECT_EQ(Sim().speedKt, 150.0);
  // These presses bring the speed from 150 to the 700-knot limit, and one more must not exceed it.
  // The 80 presses down are enough to reach 0 and stay there.
  for (int i = 0; i < 55; ++i) doc->OnCommand(cmd::kKeyW);
  EXPECT_EQ(Sim().speedKt, 700.0);
  doc->OnCommand(cmd::kKeyW);
  EXPECT_EQ(Sim().speedKt, 700.0);
  for (int i = 0; i < 80; ++i) doc->OnCommand(cmd::kKeyS);
  EXPECT_EQ(Sim().speedKt, 0.0);

  Sim().altitudeFt = 100;
  doc->OnCommand(cmd::kKeyA);
  EXPECT_EQ(Sim().altitudeFt, 0);
  doc->OnCommand(cmd::kKeyA);
  EXPECT_EQ(Sim().altitudeFt, 0) << "not below 0";
  doc->OnCommand(cmd::kKeyQ);
  EXPECT_EQ(Sim().altitudeFt, 100);

  doc->OnCommand(cmd::kShiftRight);
  EXPECT_EQ(Sim().headingMag, 1);
  // The shifted key turned by one degree, this one turns by five: 1 - 5 wraps around to 356.
  doc->OnCommand(cmd::kTurnLeft);
  EXPECT_EQ(Sim().headingMag, 356);
}

// The start altitude is 2000 ft above the airport, rounded up to a full hundred: 1234 + 2000 =
// 3234 gives 3300, while 1200 gives exactly 3200. Without a known elevation it is 2000.
TEST_F(SimulatorTest, StartAltitudeFollowsTheNearestAirport) {
  struct Case {
    int elevation, altitude;
  } cases[] = {{1234, 3300}, {1200, 3200}, {-50, 2000}, {kNoAltitude, 2000}};
  for (const Case& c : cases) {
    // The airport of the previous case has to go, or its elevation could decide this one.
    db.RemoveNav("a.KSTA");
    AddAirport("KSTA", Offset(start, 1.5, 45), c.elevation);
    StartAt("40.0", "-74.0");
    doc->SetSimulator(true);
    EXPECT_EQ(Sim().altitudeFt, c.altitude) << c.elevation;
    EXPECT_TRUE(SamePlace(Sim().position, start));
    EXPECT_EQ(Sim().headingMag, 0);
  }
  db.RemoveNav("a.KSTA");
  // At 5 nm to the north-east the airport is about 3.5 nm away both northward and eastward. With
  // no airport in the box, an altitude set beforehand is kept.
  AddAirport("KSTA", Offset(start, 5, 45), 1234);  // outside the 3-nm box
  StartAt("40.0", "-74.0");
  Sim().altitudeFt = 4000;
  doc->SetSimulator(true);
  EXPECT_EQ(Sim().altitudeFt, 4000);
}

TEST_F(SimulatorTest, AnIncompleteStartPositionUsesTheDatabaseDefault) {
  StartAt("41.5", "");
  double lat = 0, lon = 0;
  doc->SimStartPosition(lat, lon);
  // With the longitude missing, the stored latitude 41.5 is dropped as well; the two values are
  // used together or not at all.
  EXPECT_EQ(lat, kFallbackDefaultLat);
  EXPECT_EQ(lon, kFallbackDefaultLon);
  doc->SetSimulator(true);
  EXPECT_TRUE(SamePlace(Sim().position, Deg(kFallbackDefaultLat, kFallbackDefaultLon)));
}

TEST_F(SimulatorTest, PreferencesSetAndClearTheStartPosition) {
  StartAt("41.5", "-73.0");
  doc->SetSimulator(true);
  doc->SetSimStartFromPreferences(42.25, -72.5);
  EXPECT_EQ(settings.GetString("Options", "SimLat", "?"), "42.250000");
  EXPECT_EQ(settings.GetString("Options", "SimLon", "?"), "-72.500000");
  EXPECT_TRUE(SamePlace(Sim().position, Deg(42.25, -72.5))) << "the running simulator jumps there";
  // Two zeros mean "no start position" and clear both settings; they are not stored as a place.
  doc->SetSimStartFromPreferences(0.0, 0.0);
  EXPECT_EQ(settings.GetString("Options", "SimLat", "?"), "");
  EXPECT_EQ(settings.GetString("Options", "SimLon", "?"), "");
}

TEST_F(SimulatorTest, DeadReckoningFliesAnHourNorth) {
  StartAt("40.0", "-74.0");
  doc->SetSimulator(true);
  for (int tick = 0; tick < 7200; ++tick) Tick();
  // The first tick only starts the clock: 7199 steps of half a second.
  EXPECT_NEAR(DistanceNm(start, Sim().position), 150.0 * 3599.5 / 3600, 1e-6);
  EXPECT_NEAR(BearingDeg(start, Sim().position), 0.0, 1e-6);
  // The heading is held as 0, but north is reported as a track of 360.
  EXPECT_EQ(doc->CurrentTrack(), 360.0);
  EXPECT_EQ(doc->GroundSpeed(), 150.0);
}

TEST_F(SimulatorTest, AutoSteerWaitsFiveSecondsAfterAnyTurn) {
  AddFix("f.EAST", Offset(start, 40, 90));
  StartAt("40.0", "-74.0");
  Plan({"f.EAST"});
  doc->SetSimulator(true);
  // Nine ticks are still inside the wait of five seconds; the tenth completes it and makes the
  // first turn.
  for (int tick = 0; tick < 9; ++tick) Tick();  // 4.5 s
  EXPECT_EQ(Sim().headingMag, 0);
  Tick();
  EXPECT_EQ(Sim().headingMag, 5) << "turns 5 degrees per tick toward the waypoint";
  // A turn by the pilot starts the wait again, so the heading stays for another nine ticks.
  doc->OnCommand(cmd::kTurnLeft);
  EXPECT_EQ(Sim().headingMag, 0);
  for (int tick = 0; tick < 9; ++tick) Tick();
  EXPECT_EQ(Sim().headingMag, 0);
  // Reaching 90 takes 18 turns of 5 degrees, so forty ticks leave time to spare.
  for (int tick = 0; tick < 40; ++tick) Tick();
  EXPECT_NEAR(Sim().headingMag, 90, 2) << "lined up with the waypoint";

  // This key switches auto-steer off. The turn then leaves the aircraft off course, and the 15
  // seconds of ticks outlast the wait, so an active auto-steer would show as a change of heading.
  doc->OnCommand(cmd::kKeyO);
  doc->OnCommand(cmd::kTurnLeft);
  for (int tick = 0; tick < 30; ++tick) Tick();
  const int held = Sim().headingMag;
  for (int tick = 0; tick < 30; ++tick) Tick();
  EXPECT_EQ(Sim().headingMag, held) << "auto-steer off";
}

TEST_F(SimulatorTest, SwitchingOnRestartsTheHalfFlownPlan) {
  AddFix("f.AAA", Deg(40, -75));
  AddFix("f.BBB", Deg(40, -74.5));
  StartAt("40.0", "-74.0");
  Plan({"f.AAA", "f.BBB"});
  // Passes AAA with ordinary position input, so the plan is half flown before the simulator
  // starts. Switching on puts AAA ahead again, and the next tick makes it active.
  TickAt(Offset(Deg(40, -75), 0.5, 270), 120, 90);
  ASSERT_EQ(State().activeKey, "f.BBB");
  doc->SetSimulator(true);
  EXPECT_EQ(PlanEntryOf("f.AAA").state, PlanEntry::kAhead);
  Tick();
  EXPECT_EQ(State().activeKey, "f.AAA");
  doc->SetSimulator(false);
  // The 120 knots come from the tick before the simulator was switched on; its own speed is
  // cleared.
  EXPECT_EQ(doc->GroundSpeed(), 120.0) << "the receiver's values again";
  EXPECT_EQ(Sim().speedKt, kNoAngle);
}

}  // namespace
}  // namespace kestra
