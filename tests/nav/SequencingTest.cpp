/*
 * Feeds positions to the document one tick at a time and checks which waypoint of a four-fix plan
 * becomes active. Start writes the AutoSequence setting, builds the document and loads the plan;
 * TickAt then gives a position, a speed in knots and a track, and the tests read the outcome from
 * the navigation state and from the state of each plan entry. The tests cover passing a waypoint
 * by distance or by angle, automatic choice by score, direct-to, manual stepping and the figures
 * derived from the plan.
 */
#include <gtest/gtest.h>

#include "core/Numbers.h"
#include "nav/CommandIds.h"
#include "nav/DocumentFixture.h"

namespace kestra {
namespace {

using test::Deg;
using test::Offset;

// Four fixes on the parallel 40 N, about 23 nm apart, flown eastward.
class SequencingTest : public test::DocumentFixture {
 protected:
  void SetUp() override {
    AddFix("f.AAA", a);
    AddFix("f.BBB", b);
    AddFix("f.CCC", c);
    AddFix("f.DDD", d);
  }
  // The setting goes in before MakeDoc so that the document starts with it. The loops below call
  // this again for each case, so that no entry state carries over from the case before.
  void Start(bool autoSequence = false) {
    settings.SetInt("Options", "AutoSequence", autoSequence ? 1 : 0, true);
    MakeDoc();
    Plan({"f.AAA", "f.BBB", "f.CCC", "f.DDD"});
  }
  int StateOf(const char* key) { return PlanEntryOf(key).state; }

  GeoPoint a = Deg(40, -75), b = Deg(40, -74.5), c = Deg(40, -74), d = Deg(40, -73.5);
};

TEST_F(SequencingTest, WithinOneMileTheWaypointIsPassedAndTheLegStartsThere) {
  Start();
  // At 0.9 nm west of AAA the one-mile rule applies. The new leg begins at AAA itself and not at
  // the aircraft, so the desired track is the bearing from AAA to BBB.
  TickAt(Offset(a, 0.9, 270), 120, 90);
  EXPECT_EQ(State().activeKey, "f.BBB");
  EXPECT_EQ(State().activeIdent, "BBB");
  EXPECT_EQ(StateOf("f.AAA"), PlanEntry::kPassed);
  EXPECT_EQ(State().legStart, a);
  EXPECT_EQ(State().activePos, b);
  EXPECT_NEAR(State().desiredTrackTrue, BearingDeg(a, b), 1e-9);
  EXPECT_EQ(host.title, "BBB");
}

TEST_F(SequencingTest, FlownPastWithinThreeMilesTowardTheNextWaypoint) {
  struct Case {
    double nm;
    double track;
    const char* active;
  } cases[] = {
      {2.0, 120, "f.BBB"},  // heading 120 away from it, within 60 of the next one
      {3.5, 120, "f.AAA"},  // too far: keeps navigating back to it
      {2.0, 60, "f.AAA"},   // only 60 away from it
      {2.0, 200, "f.AAA"},  // away from it but not toward the next one either
  };
  for (const Case& k : cases) {
    Start();
    // The first tick, 10 nm out, settles AAA as the active waypoint. The second puts the aircraft
    // south of it, where AAA bears 0 and, at 2 nm, BBB about 85. Track 120 is then 120 degrees off
    // AAA and 35 off BBB, which passes; track 200 is 160 off AAA but 115 off BBB, which does not.
    TickAt(Offset(a, 10, 270), 120, 90);
    ASSERT_EQ(State().activeKey, "f.AAA");
    TickAt(Offset(a, k.nm, 180), 120, k.track);
    EXPECT_EQ(State().activeKey, k.active) << k.nm << " nm, track " << k.track;
  }
}

// The two angles of flying past, on their boundaries: the waypoint must lie more than 100
// degrees off the track and the next one less than 80 degrees off it (whole degrees).
TEST_F(SequencingTest, FlownPastBoundariesAt100And80Degrees) {
  const GeoPoint p = Offset(a, 2.0, 180);
  // AAA lies due north, where rounding may give 360; the remainder turns that into 0 so that the
  // tracks built from it stay in range.
  const int toA = RoundHalfAway(BearingDeg(p, a)) % 360;
  const int toB = RoundHalfAway(BearingDeg(p, b));
  // Each pair moves one angle over its limit while the other is well inside. Track 101 is only
  // about 16 degrees off BBB, so AAA decides; tracks near 165 are far more than 100 off AAA, so
  // BBB decides.
  struct Case {
    int track;
    const char* active;
    const char* why;
  } cases[] = {
      {toA + 100, "f.AAA", "exactly 100 degrees off the waypoint"},
      {toA + 101, "f.BBB", "101 degrees off the waypoint"},
      {toB + 80, "f.AAA", "the next one exactly 80 degrees off"},
      {toB + 79, "f.BBB", "the next one 79 degrees off"},
  };
  for (const Case& k : cases) {
    Start();
    TickAt(Offset(a, 10, 270), 120, 90);
    ASSERT_EQ(State().activeKey, "f.AAA");
    TickAt(p, 120, k.track);
    // The limits differ by a single degree, so the case means something only if the track arrives
    // in the document unchanged.
    ASSERT_EQ(RoundHalfAway(doc->CurrentTrack()), k.track) << "no variation between true and magnetic here";
    EXPECT_EQ(State().activeKey, k.active) << k.why << " (track " << k.track << ")";
  }
}

// Three ticks pass AAA, BBB and CCC in turn. After DDD there is no next waypoint, so DDD is marked
// as passed but stays active, and the leg runs from the aircraft straight to it.
TEST_F(SequencingTest, TheLastWaypointStaysActiveWithTheLegFromHere) {
  Start();
  TickAt(Offset(a, 0.5, 270), 120, 90);
  TickAt(Offset(b, 0.5, 270), 120, 90);
  TickAt(Offset(c, 0.5, 270), 120, 90);
  const GeoPoint here = Offset(d, 0.5, 270);
  TickAt(here, 120, 90);
  EXPECT_EQ(State().activeKey, "f.DDD");
  EXPECT_EQ(StateOf("f.DDD"), PlanEntry::kPassed);
  EXPECT_TRUE(SamePlace(State().legStart, here));
  EXPECT_NEAR(State().distToActiveNm, 0.5, 1e-3);
}

TEST_F(SequencingTest, AutoSequencePicksTheWaypointOnTheNoseAndHoldsAfterAManualChoice) {
  Start(true);
  // Halfway between BBB and CCC: flying east, AAA and BBB lie behind and CCC is straight ahead.
  // The two behind are marked skipped, not passed, since they were never flown over.
  const GeoPoint between = Deg(40, -74.25);
  TickAt(between, 120, 90);
  EXPECT_EQ(State().activeKey, "f.CCC");
  EXPECT_TRUE(SamePlace(State().legStart, between)) << "a newly chosen waypoint starts the leg here";
  EXPECT_EQ(StateOf("f.AAA"), PlanEntry::kSkipped);
  EXPECT_EQ(StateOf("f.BBB"), PlanEntry::kSkipped);

  // The pilot goes back to BBB: scoring pauses for 15 sequencing steps.
  {
    ASSERT_TRUE(doc->EditPlan([](FlightPlan* plan) { return plan->SetActiveById("f.BBB"); }));
  }
  for (int step = 1; step < 15; ++step) {
    TickAt(between, 120, 90);
    ASSERT_EQ(State().activeKey, "f.BBB") << "step " << step;
  }
  // During the fourteen ticks above, the manual choice has switched scoring off. The fifteenth
  // tick switches it on again and already scores within that same tick, so CCC replaces BBB at
  // once.
  EXPECT_FALSE(doc->ReadPlan([](const FlightPlan* plan) { return plan->autoSequence; }));
  TickAt(between, 120, 90);
  EXPECT_TRUE(doc->ReadPlan([](const FlightPlan* plan) { return plan->autoSequence; }));
  EXPECT_EQ(State().activeKey, "f.CCC");
}

TEST_F(SequencingTest, AutoSequenceWithoutAWaypointInTheConeTakesTheBestScore) {
  Start(true);
  // North of the route flying east: nothing lies within the 1-nm cone; DDD, 26 degrees off
  // the nose and 41 nm away, scores better than CCC, 53 degrees off and 22 nm away.
  TickAt(Deg(40.3, -74.3), 120, 90);
  EXPECT_EQ(State().activeKey, "f.DDD");
  EXPECT_EQ(StateOf("f.DDD"), PlanEntry::kAhead);
  // Choosing DDD jumps over CCC, which counts as skipped although it still lies ahead of the
  // aircraft.
  EXPECT_EQ(StateOf("f.CCC"), PlanEntry::kSkipped);
  EXPECT_EQ(StateOf("f.AAA"), PlanEntry::kSkipped);
}

TEST_F(SequencingTest, DirectToAPlanWaypointHandsOverWithinOneMile) {
  Start();
  const GeoPoint west = Offset(a, 10, 270);
  // The direct leg starts at the last known position, so a position has to come in before
  // DirectTo.
  TickAt(west, 120, 90);
  ASSERT_EQ(doc->DirectTo("f.CCC", "", kNoAltitude), "");
  EXPECT_TRUE(State().directToActive);
  EXPECT_TRUE(SamePlace(State().legStart, west));
  // A direct-to marks the waypoints before its target as passed, unlike the automatic choice,
  // which marks them as skipped.
  EXPECT_EQ(StateOf("f.BBB"), PlanEntry::kPassed);
  TickAt(Offset(c, 5, 270), 120, 90);
  EXPECT_EQ(State().activeKey, "f.CCC");
  EXPECT_TRUE(State().directToActive);
  // Within one mile the direct-to ends, and the plan goes on with the leg from CCC to DDD,
  // starting at CCC itself.
  TickAt(Offset(c, 0.8, 270), 120, 90);
  EXPECT_EQ(State().activeKey, "f.DDD") << "the plan takes over";
  EXPECT_FALSE(State().directToActive);
  EXPECT_EQ(State().legStart, c);
}

TEST_F(SequencingTest, DirectToOutsideThePlanOrWithObsStays) {
  AddVor("v.VVV", Deg(40.2, -74.5));
  // An empty course goes with VVV, which is not in the plan; course 090 goes with BBB, which is.
  // In both cases the aircraft comes within 0.5 nm, close enough for an ordinary direct-to to hand
  // over, and the target must still stay active.
  for (const char* obs : {"", "090"}) {
    Start();
    TickAt(Offset(a, 10, 270), 120, 90);
    const char* key = *obs ? "f.BBB" : "v.VVV";
    ASSERT_EQ(doc->DirectTo(key, obs, kNoAltitude), "");
    const GeoPoint target = *obs ? b : Deg(40.2, -74.5);
    TickAt(Offset(target, 0.5, 270), 120, 90);
    EXPECT_EQ(State().activeKey, key) << "obs '" << obs << "'";
    EXPECT_TRUE(State().directToActive);
  }
}

TEST_F(SequencingTest, AnEntryWithoutRecordClearsNavigation) {
  MakeDoc();
  // No record exists for f.NOPE. Passing AAA would make it active, but without a position there is
  // nothing to steer to, so key, leg start and distance all return to their empty values.
  Plan({"f.AAA", "f.NOPE"});
  TickAt(Offset(a, 0.5, 270), 120, 90);
  EXPECT_EQ(State().activeKey, "");
  EXPECT_FALSE(State().legStart.IsValid());
  EXPECT_EQ(State().distToActiveNm, kNoDistance);
}

TEST_F(SequencingTest, StepActiveMovesTheActiveWaypoint) {
  Start();
  TickAt(Offset(a, 0.5, 270), 120, 90);
  ASSERT_EQ(State().activeKey, "f.BBB");
  doc->StepActive(1);
  EXPECT_EQ(State().activeKey, "f.CCC");
  doc->StepActive(-1);
  EXPECT_EQ(State().activeKey, "f.BBB");
  // Stepping back to BBB does not bring AAA back: it keeps its passed state.
  EXPECT_EQ(StateOf("f.AAA"), PlanEntry::kPassed);
  // The Up key steps forward along the plan, Down back.
  ASSERT_TRUE(doc->OnCommand(cmd::kUp));
  EXPECT_EQ(State().activeKey, "f.CCC");
  ASSERT_TRUE(doc->OnCommand(cmd::kDown));
  EXPECT_EQ(State().activeKey, "f.BBB");
}

TEST_F(SequencingTest, RemainingRouteRowsFollowThePlan) {
  Start();
  TickAt(Offset(a, 0.5, 270), 120, 90);
  std::vector<RouteRow> rows;
  const double total = doc->RemainingRoute(&rows);
  // The passed waypoint keeps its row and is marked by the flag.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].key, "f.AAA");
  EXPECT_EQ(rows[0].flag, 1);
  EXPECT_EQ(rows[1].key, "f.BBB");
  const double toB = State().distToActiveNm;
  EXPECT_DOUBLE_EQ(rows[1].distanceNm, toB);
  // Time follows from distance and the 120 knots of the tick: about 23.5 nm to BBB takes about 705
  // seconds.
  EXPECT_EQ(rows[1].eteSeconds, RoundHalfAway(toB / 120 * 3600));
  // Distances add up along the route from the aircraft, so the last row holds the whole remaining
  // distance, which is also the return value.
  EXPECT_NEAR(rows[3].distanceNm, toB + DistanceNm(b, c) + DistanceNm(c, d), 1e-9);
  EXPECT_DOUBLE_EQ(total, rows[3].distanceNm);
}

// The version can be compared to see whether anything changed: two reads in a row agree, while a
// new active leg or an edit of the plan gives another value. DDD is not the active waypoint, so
// its removal changes the plan but not the leg.
TEST_F(SequencingTest, PlanVersionFollowsThePlanAndTheLeg) {
  Start();
  const uint32_t planOnly = doc->PlanVersion();
  TickAt(Offset(a, 0.5, 270), 120, 90);
  const uint32_t flying = doc->PlanVersion();
  EXPECT_NE(flying, planOnly) << "the active leg counts";
  EXPECT_EQ(doc->PlanVersion(), flying);
  doc->RemoveFromPlan("f.DDD");
  EXPECT_NE(doc->PlanVersion(), flying);
}

}  // namespace
}  // namespace kestra
