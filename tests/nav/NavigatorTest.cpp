/*
 * Drives a navigation document with made-up positions and a clock the test controls. Records are
 * added before the document is made; then a position arrives as a receiver sentence or from the
 * simulator, and a navigation pass turns it into the state that is compared. A direct-to needs a
 * known position, so tests supply one first. Places are given as a distance and a true bearing
 * from a known point, so the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/StringTable.h"
#include "nav/EtaText.h"
#include "nav/RouteText.h"
#include "nav/DocumentFixture.h"

namespace kestra {
namespace {

using test::Deg;
using test::Offset;

class NavigatorTest : public test::DocumentFixture {
 protected:
  void SetUp() override {
    AddVor("v.VVV", vor);
    AddFix("f.AAA", Deg(40, -75));
    AddFix("f.BBB", Deg(40, -74.5));
    MakeDoc();
  }
  GeoPoint vor = Deg(40, -74);
};

TEST_F(NavigatorTest, ObsCourseGivesTheTrackInTrueAndPositiveCrossTrackLeftOfTheLine) {
  const GeoPoint north = Offset(Offset(vor, 20, 270), 2, 0);
  // The sentence carries the variation, so it is processed before the direct-to turns magnetic 090
  // into true 080.
  doc->Fix().AcceptLine(test::Rmc(north, 120, 80, 10.0));  // 10 degrees west
  doc->ProcessGpsInput();
  ASSERT_EQ(doc->DirectTo("v.VVV", "090", kNoAltitude), "");
  EXPECT_DOUBLE_EQ(State().desiredTrackTrue, 80.0) << "090 magnetic with 10 W";
  EXPECT_EQ(State().obsCourseMag, 90.0);
  EXPECT_EQ(host.title, "VVV.090");
  clock.Advance(500);
  doc->UpdateNavigation();
  EXPECT_GT(State().crossTrackNm, 1.5) << "north of an eastbound course is left";
  EXPECT_GT(doc->SignedCrossTrack(), 0.0);

  // 260 is the reverse of the 080 course and 170 is square to its right, so the aircraft is 2 nm
  // right of the line and the cross-track is about -2.
  const GeoPoint south = Offset(Offset(vor, 20, 260), 2, 170);
  TickAt(south, 120, 80);
  EXPECT_LT(State().crossTrackNm, -1.5);
  // Flying away from the course (westbound) reverses the sense.
  TickAt(south, 120, 260);
  // The place is the same, but SignedCrossTrack follows the direction of flight, so at 260 the
  // sign turns positive.
  EXPECT_GT(doc->SignedCrossTrack(), 1.5);
}

TEST_F(NavigatorTest, CrossTrackNeverExceedsTheDistanceToTheWaypoint) {
  TickAt(Offset(vor, 30, 200), 120, 20);
  ASSERT_EQ(doc->DirectTo("v.VVV", "", kNoAltitude), "");
  for (double course = 0; course < 360; course += 15) {
    // With 24 bearings this makes 72 places on both sides of the line. 0.2 nm tests the angle
    // close to the waypoint, where the distance it depends on is small.
    for (double nm : {0.2, 3.0, 25.0}) {
      TickAt(Offset(vor, nm, course), 120, 20);
      const double xtk = State().crossTrackNm, dist = State().distToActiveNm;
      ASSERT_LE(std::fabs(xtk), dist + 1e-12) << course << " " << nm;
      ASSERT_TRUE(std::isfinite(State().courseDeviationDeg));
      ASSERT_LE(std::fabs(State().courseDeviationDeg), 90.0);
    }
  }
}

TEST_F(NavigatorTest, SlowAircraftKeepsItsLastTrack) {
  const GeoPoint here = Offset(vor, 10, 0);
  TickAt(here, 2.0, 123);
  EXPECT_EQ(doc->CurrentTrack(), 360.0) << "before any movement";
  TickAt(here, 100, 270);
  EXPECT_EQ(doc->CurrentTrack(), 270.0);
  TickAt(here, 2.9, 123);
  EXPECT_EQ(doc->CurrentTrack(), 270.0);
  TickAt(here, 3.0, 123);
  EXPECT_EQ(doc->CurrentTrack(), 123.0);
}

TEST_F(NavigatorTest, EtaTexts) {
  std::tm at{};
  at.tm_hour = 10;
  at.tm_min = 0;
  at.tm_sec = 30;
  // The arrival time is rounded up to the minute: 10:00:30 plus 3599 s is 11:00:29, shown as
  // 11:01. From a full day, 86400 s, the text is 99:99, and a negative time, which means unknown,
  // gives an empty text.
  EXPECT_EQ(FormatEta(at, 3599), "11:01");
  EXPECT_EQ(FormatEta(at, 0), "10:01");
  EXPECT_EQ(FormatEta(at, 86399), "10:01") << "wraps past midnight";
  EXPECT_EQ(FormatEta(at, 86400), "99:99");
  EXPECT_EQ(FormatEta(at, -1), "");
  EXPECT_EQ(doc->EteSeconds(), -1) << "no ground speed";
  EXPECT_EQ(doc->EtaText(), "");
}

TEST_F(NavigatorTest, EteFromDistanceAndSpeed) {
  TickAt(Offset(vor, 60, 270), 120, 90);
  ASSERT_EQ(doc->DirectTo("v.VVV", "", kNoAltitude), "");
  // The second tick works out the distance with the waypoint active: 60 nm at 120 kt is half an
  // hour, 1800 s.
  TickAt(Offset(vor, 60, 270), 120, 90);
  EXPECT_NEAR(doc->EteSeconds(), 1800, 1);
  TickAt(Offset(vor, 60, 270), 0, 90);
  EXPECT_EQ(doc->EteSeconds(), -1);
}

TEST_F(NavigatorTest, AltitudeAppliesTheCorrectionOnlyToAKnownAltitude) {
  doc->SetAltitudeCorrection(150);
  // kNoAltitude is a marker, so adding 150 to it would make a false height. The simulator's 2000
  // ft does take the correction and gives 2150.
  EXPECT_EQ(doc->Altitude(), kNoAltitude) << "RMC gives no altitude";
  doc->SetSimulator(true);
  EXPECT_EQ(doc->Altitude(), 2150);
  doc->SetAltitudeCorrection(kNoAltCorrection);
  EXPECT_EQ(doc->Altitude(), 2000);
}

TEST_F(NavigatorTest, DirectToErrorsLeaveTheStateAlone) {
  struct Case {
    const char* key;
    const char* obs;
    std::string error;
  } cases[] = {
      {"v.VVV", "abc", LoadString(strings::kInvalidObs)},
      {"v.VVV", "361", LoadString(strings::kInvalidObs)},
      {"v.VVV", "-1", LoadString(strings::kInvalidObs)},
      {"v.NOPE", "", LoadString(strings::kNotFound)},
      {"v.VVV", "", "No gps signal!"},
  };
  // No position has arrived yet, so the first four cases also show the order of the checks: the
  // OBS text and the key are judged before the signal.
  for (const Case& c : cases) {
    EXPECT_EQ(doc->DirectTo(c.key, c.obs, kNoAltitude), c.error) << c.key << " " << c.obs;
    EXPECT_EQ(State().activeKey, "");
    EXPECT_FALSE(State().directToActive);
  }
  TickAt(Offset(vor, 10, 0), 100, 180);
  EXPECT_EQ(doc->DirectTo("v.VVV", "360", kNoAltitude), "");
  EXPECT_EQ(doc->DirectTo("", "", kNoAltitude), "") << "resume";
  EXPECT_EQ(State().activeKey, "");
  EXPECT_EQ(host.title, "");
}

TEST_F(NavigatorTest, DirectToWithAnAltitudeSetsTheProfile) {
  doc->SetSimulator(true);  // altitude 2000 ft
  doc->Sim().position = Offset(vor, 10, 270);
  ASSERT_EQ(doc->DirectTo("v.VVV", "", 4500), "");
  EXPECT_EQ(State().vnavTargetAlt, 4500);
  EXPECT_EQ(State().vnavAltAtActive, 4500);
  EXPECT_NEAR(State().vnavPathAngle, std::atan(2500 / (10 * kFeetPerNm)), 1e-6);
  EXPECT_EQ(host.title, "VVV@45");
}

TEST_F(NavigatorTest, PlanAltitudeConstraintBeyondTheActiveWaypoint) {
  doc->SetSimulator(true);
  doc->Sim().headingMag = Simulator::kNoHeading;  // held in place
  doc->Sim().position = Offset(Deg(40, -75), 10, 270);
  Plan({"f.AAA", "f.BBB"});
  doc->EditPlan([](FlightPlan* plan) { plan->Find("f.BBB")->altitude = 6000; });
  clock.Advance(500);
  doc->UpdateNavigation();
  ASSERT_EQ(State().activeKey, "f.AAA");
  EXPECT_EQ(State().vnavTargetAlt, 6000);
  // The two legs add up to about 33 nm, so the first 10 nm gain about 1210 of the 4000 ft to
  // climb, and AAA is passed near 3210 ft.
  const double total = 10 + DistanceNm(Deg(40, -75), Deg(40, -74.5));
  EXPECT_NEAR(State().vnavTargetDistNm, total, 1e-3);
  // The profile gives the altitude at AAA on the straight climb to 6000 at BBB.
  const int expected = static_cast<int>(std::trunc(10 * kFeetPerNm * (4000 / (total * kFeetPerNm)) + 2000));
  EXPECT_NEAR(State().vnavAltAtActive, expected, 1);
  EXPECT_EQ(host.title, "AAA" + AltitudeSuffix(State().vnavAltAtActive));
}

TEST_F(NavigatorTest, EditModeFreezesNavigationAndMovesTheCursor) {
  const GeoPoint here = Offset(vor, 10, 0);
  TickAt(here, 100, 180);
  doc->ToggleEditMode();
  ASSERT_EQ(host.editModeChanges, std::vector<bool>{true});
  EXPECT_TRUE(SamePlace(doc->CurrentPosition(), here));
  EXPECT_EQ(std::fmod(doc->CurrentTrack(), 360.0), 0.0) << "true north as magnetic";
  EXPECT_TRUE(doc->IsNavigable());
  // The picture moved 2 nm north: the cursor goes 2 nm south of the centre.
  doc->MoveEditCursor(0, 2 / kNmPerRad);
  const GeoPoint cursor = doc->CurrentPosition();
  EXPECT_NEAR(DistanceNm(here, cursor), 2, 1e-6);
  EXPECT_NEAR(BearingDeg(here, cursor), 180, 1e-6);
  // A move is measured from the centre and not from the last cursor place: added to the earlier 2
  // nm south, 3 nm east would give a bearing near 124 instead of 90.
  doc->MoveEditCursor(-3 / kNmPerRad, 0);
  EXPECT_NEAR(BearingDeg(here, doc->CurrentPosition()), 90, 1e-6) << "picture west, cursor east";
  doc->ToggleEditMode();
  EXPECT_EQ(host.editModeChanges.back(), false);
  EXPECT_TRUE(SamePlace(doc->CurrentPosition(), here));
}

}  // namespace
}  // namespace kestra
