/*
 * Drives a document through choosing an approach runway, flying towards it and leaving it again.
 * The fixture lays out one airport around a fixed threshold, and the tests place the aircraft on
 * the extended centre line with Lined, which also runs a navigation tick. They then read the
 * result from the navigation state and from the questions and messages the recording host has
 * gathered. Records are added or altered before MakeDoc hands the database to the document.
 */
#include <gtest/gtest.h>

#include "core/StringTable.h"
#include "nav/CommandIds.h"
#include "nav/DocumentFixture.h"

namespace kestra {
namespace {

using test::Deg;
using test::Offset;

// The airport has three kinds of runway end: 04 has a heading but no elevation, 22 has both, and
// 09 has no heading.
class ApproachTest : public test::DocumentFixture {
 protected:
  void SetUp() override {
    // The airport lies halfway along the 1 nm runway. Its elevation of 100 differs from the 95 of
    // runway end 22, so a test can tell which of the two was used.
    AddAirport("KAPP", Offset(threshold, 0.5, 40), 100);
    auto details = std::make_unique<AirportDetails>();
    details->ident = details->airportId = "KAPP";
    RunwayRecord rwy;
    rwy.lowEndIdent = "04";
    rwy.lowEndPos = threshold;
    rwy.lowEndHeading = 40;
    rwy.highEndIdent = "22";
    rwy.highEndPos = Offset(threshold, 1, 40);
    rwy.highEndHeading = 220;
    rwy.highEndElev = 95;
    details->runways.push_back(rwy);
    RunwayRecord noHeading;
    noHeading.lowEndIdent = "09";
    noHeading.lowEndPos = Offset(threshold, 0.3, 0);
    details->runways.push_back(noHeading);
    db.AddAirportDetails(std::move(details));
    AddFix("f.XXX", Offset(threshold, 40, 220));
  }
  // Puts the aircraft nm miles before threshold 04, on its extended centre line, at 120 kt on the
  // given true track; 0 nm is the threshold itself.
  void Lined(double nm, double track) { TickAt(Offset(threshold, nm, 220), 120, track); }

  GeoPoint threshold = Deg(40, -74);
};

TEST_F(ApproachTest, GuidanceOnlyWhenLinedUpAndClose) {
  MakeDoc();
  Lined(15, 40);
  // Has to be set before the runway is chosen, as the question is asked and answered within that
  // call.
  host.answerYes = true;
  ASSERT_TRUE(doc->SelectApproachRunway("a.KAPP", "04", false));
  ASSERT_EQ(host.questions.size(), 1u) << "no TDZE: use the airport's elevation?";
  EXPECT_EQ(host.questions[0].text, LoadString(strings::kUseAirportElevation));
  EXPECT_EQ(doc->Approach().Runway()->elevationFt, 100);
  EXPECT_TRUE(State().approachMode);
  EXPECT_EQ(State().activeIdent, "KAPP 04");
  EXPECT_EQ(host.title, "KAPP 04");
  // The leg starts 20 nm out, although the aircraft is only 15 nm from the threshold.
  EXPECT_TRUE(SamePlace(State().legStart, Offset(threshold, 20, 220)));

  struct Case {
    double nm, track;
    bool active;
  } cases[] = {{8, 55, true}, {8, 90, false}, {8, 0, true}, {11, 40, false}, {10, 40, true}, {0, 40, false}};
  for (const Case& c : cases) {
    Lined(c.nm, c.track);
    EXPECT_EQ(doc->ApproachGuidanceActive(), c.active) << c.nm << " nm, track " << c.track;
  }
  Lined(8, 40);
  EXPECT_NEAR(State().crossTrackNm, 0.0, 0.01) << "on the extended centre line";
  EXPECT_TRUE(host.messages.empty());

  doc->OnCommand(cmd::kResumeNav);
  EXPECT_EQ(doc->Approach().Runway(), nullptr);
  EXPECT_FALSE(State().approachMode);
  EXPECT_FALSE(doc->ApproachGuidanceActive());
}

TEST_F(ApproachTest, ARunwayWithoutHeadingIsRefused) {
  MakeDoc();
  // Gives the document an active leg, so that the refusal can be seen to leave it as it was.
  Plan({"f.XXX"});
  Lined(15, 40);
  ASSERT_EQ(State().activeKey, "f.XXX");
  EXPECT_FALSE(doc->SelectApproachRunway("a.KAPP", "09", false));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, LoadString(strings::kNoRunwayExtension));
  EXPECT_EQ(host.messages[0].title, "WARNING");
  EXPECT_EQ(State().activeKey, "f.XXX");
  EXPECT_FALSE(State().approachMode);
  EXPECT_FALSE(doc->SelectApproachRunway("a.KAPP", "36", false)) << "no such runway";
}

TEST_F(ApproachTest, ChoosingTheSameRunwayAgainFliesToTheAirport) {
  MakeDoc();
  Lined(15, 40);
  // The aircraft is on the 04 side, so a runway can be chosen without being lined up with it.
  ASSERT_TRUE(doc->SelectApproachRunway("a.KAPP", "22", false));
  EXPECT_TRUE(host.questions.empty()) << "the runway end has its own elevation";
  EXPECT_EQ(doc->Approach().Runway()->elevationFt, 95);
  // Counted beforehand, so that only closes caused by the second choice matter.
  const int closes = host.diagramCloses;
  // The call succeeds although it drops the runway: the approach gives way to a direct leg to the
  // airport.
  ASSERT_TRUE(doc->SelectApproachRunway("a.KAPP", "22", false));
  EXPECT_GT(host.diagramCloses, closes);
  EXPECT_EQ(doc->Approach().Runway(), nullptr);
  EXPECT_EQ(State().activeKey, "a.KAPP");
  EXPECT_FALSE(State().approachMode);
  EXPECT_TRUE(State().directToActive);
  // With replace the choice is made again.
  ASSERT_TRUE(doc->SelectApproachRunway("a.KAPP", "22", false));
  ASSERT_TRUE(doc->SelectApproachRunway("a.KAPP", "22", true));
  EXPECT_TRUE(State().approachMode);
}

TEST_F(ApproachTest, TheExtendedCentreLineLiesBeforeTheThresholdFlownTo) {
  // The map draws the line from 20 nm out to the threshold, on the side the aircraft comes
  // from: opposite to the runway's heading, for either end.
  struct Case {
    const char* runway;
    GeoPoint threshold;
    double outboundTrue;  // from the threshold along the extended centre line
  };
  // Runway 22 starts at the far end, 1 nm along course 40, and is flown on 220, so its line runs
  // out on 40.
  const Case cases[] = {{"04", threshold, 220}, {"22", Offset(threshold, 1, 40), 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runway);
    // A new document for each case, so the second does not start with the first one's runway
    // chosen.
    MakeDoc();
    Lined(15, 40);
    host.answerYes = true;
    ASSERT_TRUE(doc->SelectApproachRunway("a.KAPP", c.runway, false));
    const ApproachRunway* runway = doc->Approach().Runway();
    ASSERT_NE(runway, nullptr);
    EXPECT_TRUE(SamePlace(runway->threshold, c.threshold));
    EXPECT_NEAR(DistanceNm(runway->threshold, runway->centreLinePoint), 20.0, 0.01);
    EXPECT_NEAR(BearingDeg(runway->threshold, runway->centreLinePoint), c.outboundTrue, 0.01);
    // The leg flown starts there too.
    EXPECT_TRUE(SamePlace(State().legStart, runway->centreLinePoint));
  }
}

TEST_F(ApproachTest, ExpiredDataIsReportedOnce) {
  // FindNav gives a const record; the cast lets the test mark it as expired in place.
  static_cast<AirportRecord&>(*const_cast<NavRecord*>(db.FindNav("a.KAPP"))).statusByte = 1;
  MakeDoc();
  Lined(8, 40);
  host.answerYes = true;
  ASSERT_TRUE(doc->SelectApproachRunway("a.KAPP", "04", false));
  EXPECT_TRUE(host.questions.empty()) << "no airport-elevation offer for old data";
  // At 8 nm on the runway's heading, current data would give guidance. Asking twice shows that the
  // message is not repeated.
  EXPECT_FALSE(doc->ApproachGuidanceActive());
  EXPECT_FALSE(doc->ApproachGuidanceActive());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, LoadString(strings::kExpiredDatabase));
  EXPECT_EQ(host.messages[0].title, "Error");
}

TEST_F(ApproachTest, ApproachAirportFromThePlanOrTheActiveKey) {
  AddAirport("KDST", Offset(threshold, 60, 40), 50);
  AddFix("f.YYY", Offset(threshold, 30, 220));
  MakeDoc();
  Plan({"f.XXX", "f.YYY", "f.KAPP.R04"});
  // Still 5 nm short of f.XXX, so the first leg stays active and the airport has to come from the
  // plan's last entry.
  Lined(45, 40);
  ASSERT_EQ(State().activeKey, "f.XXX");
  auto airport = doc->ApproachAirport();
  ASSERT_NE(airport, nullptr);
  EXPECT_STREQ(airport->GetKey(), "a.KAPP") << "the runway-threshold fix names it";

  doc->AppendToPlan("a.KDST");
  airport = doc->ApproachAirport();
  ASSERT_NE(airport, nullptr);
  EXPECT_STREQ(airport->GetKey(), "a.KDST") << "the last entry is an airport";

  // An empty string means the direct leg was accepted. KAPP, now the active key, is then the
  // answer, although KDST was appended last.
  ASSERT_EQ(doc->DirectTo("a.KAPP", "", kNoAltitude), "");
  ASSERT_EQ(State().activeKey, "a.KAPP");
  airport = doc->ApproachAirport();
  ASSERT_NE(airport, nullptr);
  EXPECT_STREQ(airport->GetKey(), "a.KAPP");

  // Mode 0 gives no airport at all, even with KAPP still the active key.
  doc->Options().autoApprMode = 0;
  EXPECT_EQ(doc->ApproachAirport(), nullptr);
}

}  // namespace
}  // namespace kestra
