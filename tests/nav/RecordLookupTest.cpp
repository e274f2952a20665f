/*
 * Checks how a key or a typed text becomes a navigation record. A lookup draws on the database,
 * the user's fixes and the fixes made for plans, and can build a new fix from a runway end or from
 * a bearing and distance. Plan resolution gets the fixture as its record service, so it follows
 * the same lookup with the same sources. The search for the nearest record is separate and starts
 * from a position instead of a key.
 */
#include "nav/RecordLookup.h"

#include <gtest/gtest.h>

#include "navdb/AirportDetails.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/VorRecord.h"
#include "nav/FlightPlan.h"
#include "nav/NearestRecord.h"
#include "nav/PlanFixes.h"
#include "nav/PlanResolver.h"
#include "nav/UserFixes.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

class RecordLookupTest : public ::testing::Test, public RecordService {
 protected:
  void SetUp() override {
    auto airport = std::make_unique<AirportRecord>();
    airport->SetKey("a.KHPN");
    airport->airportId = "KHPN";
    airport->position = Deg(41.067, -73.708);
    database.AddNav(std::move(airport), false);
    auto details = std::make_unique<AirportDetails>();
    details->ident = "KHPN";
    details->airportId = "KHPN";
    RunwayRecord rwy;
    rwy.lowEndIdent = "04L";
    rwy.highEndIdent = "22R";
    rwy.lowEndPos = Deg(41.06, -73.71);
    rwy.highEndPos = Deg(41.075, -73.70);
    rwy.lowEndHeading = 40;
    rwy.highEndHeading = 220;
    details->runways.push_back(rwy);
    database.AddAirportDetails(std::move(details));

    auto vor = std::make_unique<VorRecord>();
    vor->SetKey("v.CMK");
    vor->position = Deg(41.28, -73.58);
    database.AddNav(std::move(vor), false);

    sources.database = &database;
    sources.planFixes = &planFixes;
    sources.userFixes = &userFixes;
    sources.icaoLetter = 'K';
    // West variation is subtracted to get true from magnetic. The two conversions below use the
    // same 13 degrees and must change together with this one.
    sources.trueFromMagnetic = [](double m) { return m - 13; };  // 13 degrees west
  }
  const NavRecord* LookupRecord(std::string_view key) override { return RecordLookup::Lookup(key, sources).record; }
  double TrackMagnetic(double t) const override { return t + 13; }
  double TrueFromMagnetic(double m) const override { return m - 13; }

  NavDatabase database;
  PlanFixes planFixes;
  UserFixes userFixes;
  LookupSources sources;
};

TEST_F(RecordLookupTest, RegionLetterRulesAndFixes) {
  EXPECT_STREQ(LookupRecord("KHPN")->GetKey(), "a.KHPN");
  EXPECT_STREQ(LookupRecord("HPN")->GetKey(), "a.KHPN") << "the region letter is put in front";
  userFixes.SetUserFix("", std::string_view("HOME"), Deg(41, -73), false);
  EXPECT_STREQ(LookupRecord("U.HOME")->GetKey(), "f.U.HOME") << "a user fix by \"f.\" + key";
  EXPECT_EQ(LookupRecord("a.HPN"), nullptr) << "a prefixed key gets no region letter";
  EXPECT_EQ(LookupRecord(""), nullptr);
}

TEST_F(RecordLookupTest, RunwayThresholdKeys) {
  auto result = RecordLookup::Lookup("f.KHPN.R4L", sources);
  ASSERT_NE(result.record, nullptr) << "R4L finds the runway end 04L";
  EXPECT_TRUE(result.fromData);
  EXPECT_EQ(result.record->position, Deg(41.06, -73.71));
  EXPECT_EQ(static_cast<const FixRecord*>(result.record)->usage, kUsageTerminal);
  ASSERT_NE(LookupRecord("f.KHPN.R22R"), nullptr);
  EXPECT_EQ(LookupRecord("f.KHPN.R22R")->position, Deg(41.075, -73.70));
  // R22R was looked up twice but counts once, because the second lookup finds the fix that the
  // first one built.
  EXPECT_EQ(planFixes.Count(), 2u) << "each constructed key becomes one system fix";
  EXPECT_EQ(LookupRecord("f.KHPN.R16"), nullptr);
  EXPECT_EQ(LookupRecord("f.CMK.R04"), nullptr) << "not an airport";
}

TEST_F(RecordLookupTest, BearingDistanceKeys) {
  // The last part is a three-digit magnetic bearing followed by the distance, so 10310 reads as
  // 103 degrees and 10 nm.
  const NavRecord* fix = LookupRecord("f.CMK.10310");
  ASSERT_NE(fix, nullptr);
  // Magnetic 103 is true 090 here: ten miles due east of the VOR.
  EXPECT_NEAR(DistanceNm(Deg(41.28, -73.58), fix->position), 10, 1e-9);
  EXPECT_NEAR(BearingDeg(Deg(41.28, -73.58), fix->position), 90, 0.01);
  EXPECT_EQ(static_cast<const FixRecord*>(fix)->usage, 0x60);
  // In order: bearing 361 is above 360, the distance lacks a digit, a letter stands in place of a
  // digit, and the station is unknown.
  for (const char* bad : {"f.CMK.36110", "f.CMK.1031", "f.CMK.1031X", "f.NOPE.10310"})
    EXPECT_EQ(LookupRecord(bad), nullptr) << bad;
}

TEST_F(RecordLookupTest, ResolveTextsAltitudesAndCoordinates) {
  std::unique_ptr<FlightPlan> plan = std::make_unique<FlightPlan>(*this, false);
  for (const char* text : {"HPN@45", "CMK", "LAKE 41.5 -73.9", "LAKE2@30 41.6 -73.8"}) plan->Append(text);
  // With the database flag false the texts stay as typed and no error is raised, so the same plan
  // can be resolved later.
  EXPECT_EQ(ResolvePlanEntries(plan, false, true, *this, planFixes), "") << "no database yet";
  EXPECT_EQ(plan->EntryAt(0).id, "HPN@45");
  // HPN@45 is split into a name, found as a.KHPN through the region letter, and 45 hundreds of
  // feet. A name with coordinates needs no record and becomes a plan fix with the f. prefix.
  ASSERT_EQ(ResolvePlanEntries(plan, true, true, *this, planFixes), "");
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->EntryAt(0).id, "a.KHPN");
  EXPECT_EQ(plan->EntryAt(0).altitude, 4500);
  EXPECT_EQ(plan->EntryAt(1).id, "v.CMK");
  EXPECT_EQ(plan->EntryAt(2).id, "f.LAKE");
  EXPECT_EQ(plan->EntryAt(2).record->position, Deg(41.5, -73.9));
  EXPECT_EQ(plan->EntryAt(3).id, "f.LAKE2");
  EXPECT_EQ(plan->EntryAt(3).altitude, 3000);

  std::unique_ptr<FlightPlan> bad = std::make_unique<FlightPlan>(*this, false);
  bad->Append("CMK");
  bad->Append("v.XYZ");
  EXPECT_EQ(ResolvePlanEntries(bad, true, true, *this, planFixes), "XYZ navaid not found!");
  EXPECT_FALSE(bad) << "a plan with an unknown waypoint is dropped";
}

TEST_F(RecordLookupTest, NearestAirportWithinThreeMilesAndNearestFixWithUserFixes) {
  // The box corners lie 3 nm away diagonally, so the box reaches about 2.1 nm north and east.
  GeoPoint nearField = DestinationPoint(41.067 * kRadPerDeg, -73.708 * kRadPerDeg, 1.5 / kNmPerRad, 0.3);
  auto airport = FindNearestRecord(database, nearField, false);
  ASSERT_NE(airport, nullptr);
  EXPECT_STREQ(airport->GetKey(), "a.KHPN");
  GeoPoint farAway = DestinationPoint(41.067 * kRadPerDeg, -73.708 * kRadPerDeg, 4.5 / kNmPerRad, 0.3);
  EXPECT_EQ(FindNearestRecord(database, farAway, false), nullptr);
  EXPECT_EQ(FindNearestRecord(database, GeoPoint(), false), nullptr);

  // A search for fixes passes over the nearby airport, and userFixes is still empty. POND, added
  // next, lies about half a mile from the search point.
  EXPECT_EQ(FindNearestRecord(database, nearField, true, &userFixes), nullptr);
  userFixes.SetUserFix("", std::string_view("POND"), Deg(41.1, -73.7), false);
  auto fix = FindNearestRecord(database, nearField, true, &userFixes);
  ASSERT_NE(fix, nullptr);
  EXPECT_STREQ(fix->GetKey(), "f.U.POND");
}

}  // namespace
}  // namespace kestra
