/*
 * Checks how a typed route becomes a list of waypoints and then a flight plan. The fixture plays
 * the navigation database itself: its maps reach a RouteExpander through callbacks in Expand,
 * while SetRouteText gets the fixture as its RecordService. Both share planFixes, where a computed
 * airway crossing is stored and where LookupRecord can find it afterwards. Failures come back as
 * text, with an empty string for success, so the tests compare messages directly.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/ProcessState.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "nav/PlanFixes.h"
#include "nav/RouteExpander.h"
#include "nav/RouteText.h"

namespace kestra {
namespace {

// GeoPoint holds radians; the tests give places in degrees and convert them here.
GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// A small world: fixes on a grid, two airways V1 (west-east along 40N) and V2 (south-north
// along 73W) that share no fix, V3 that meets V1 at DDD, and an airport ABC beside the VOR ABC.
class RouteTest : public ::testing::Test, public RecordService {
 protected:
  void SetUp() override {
    // Computed crossings take their names from this process-wide counter. Starting at 1 makes the
    // first one F-1 whatever other tests ran before.
    ProcessState::Get().systemFixCounter.store(1);
    Fix("AAA", 40, -76);
    Fix("BBB", 40, -75);
    Fix("CCC", 40, -74);
    Fix("DDD", 40, -73.5);
    Fix("EEE", 40, -72);
    Fix("NNN", 41, -72.9);
    Fix("SSS", 39, -73.1);
    Fix("TTT", 38, -73.2);
    Fix("QQQ", 41.5, -73.5);
    Fix("XYZ", 41, -70);
    Fix("V23", 42, -70);  // a navaid that shares an airway's name
    // An airway maps to a list of strings, and each string holds its fixes in flying order,
    // separated by blanks.
    airways["V1"] = {"AAA BBB CCC DDD EEE"};
    airways["V2"] = {"TTT SSS NNN"};
    airways["V3"] = {"DDD QQQ"};
    airways["V23"] = {"BBB XYZ"};
  }
  // The map is keyed by the bare ident while the record's own key carries the prefix, so "AAA"
  // leads to a record keyed "f.AAA". A second call with the same ident replaces the first record.
  void Fix(const std::string& ident, double lat, double lon, const std::string& prefix = "f.") {
    auto fix = std::make_unique<FixRecord>();
    fix->SetKey(prefix + ident);
    fix->position = Deg(lat, lon);
    records[ident] = std::move(fix);
  }
  // Searches the test's own records first, then the plan's fixes by full key and again with "f."
  // in front, so that a generated fix is also found by its bare ident. The returned pointer stays
  // owned by the container it came from.
  const NavRecord* LookupRecord(std::string_view key) override {
    auto it = records.find(std::string(key));
    if (it != records.end()) return it->second.get();
    if (const NavRecord* fix = planFixes.Find(key)) return fix;
    return planFixes.Find("f." + std::string(key));
  }
  // Both conversions return their argument: there is no magnetic variation in this world.
  double TrackMagnetic(double t) const override { return t; }
  double TrueFromMagnetic(double m) const override { return m; }

  // Returns the error text and, if asked, the resulting tokens joined by single blanks. Each call
  // builds a new expander, but planFixes lives on between calls of one test.
  std::string Expand(const std::string& text, std::string* joined = nullptr, bool dataExpired = false) {
    RouteExpander expander([this](std::string_view k) { return LookupRecord(k); },
                           [this](std::string_view name) {
                             // An empty list stands for an unknown airway, which is what leads to
                             // the "not found" messages.
                             auto it = airways.find(std::string(name));
                             return it == airways.end() ? std::vector<std::string>{} : it->second;
                           },
                           planFixes);
    expander.SetDataExpired(dataExpired);
    std::vector<std::string> result;
    std::string error = expander.ExpandRoute(text, result);
    if (joined) {
      joined->clear();
      for (const std::string& t : result) *joined += (joined->empty() ? "" : " ") + t;
    }
    return error;
  }

  std::map<std::string, std::unique_ptr<NavRecord>> records;
  std::map<std::string, std::vector<std::string>> airways;
  PlanFixes planFixes;
};

// Besides both directions, the cases cover a repeated fix that collapses into one, altitudes that
// stay on the typed ends without spreading to the fixes between, and commas or line ends as
// separators. In the last case V23 is both a navaid and an airway, and the leading @ selects the
// airway.
TEST_F(RouteTest, AirwaysExpandInEitherDirection) {
  struct Case {
    const char* route;
    const char* expanded;
  } cases[] = {
      {"AAA V1 EEE", "AAA BBB CCC DDD EEE"},
      {"EEE V1 BBB", "EEE DDD CCC BBB"},
      {"AAA AAA V1 CCC", "AAA BBB CCC"},
      {"AAA@45 V1 CCC@4.5", "AAA@45 BBB CCC@4.5"},
      {"AAA,BBB\r\nCCC", "AAA BBB CCC"},
      {"BBB @V23 XYZ", "BBB XYZ"},
  };
  for (const Case& c : cases) {
    std::string joined;
    EXPECT_EQ(Expand(c.route, &joined), "") << c.route;
    EXPECT_EQ(joined, c.expanded) << c.route;
  }
}

TEST_F(RouteTest, ErrorsNameTheAirwayOrFix) {
  auto airport = std::make_unique<AirportRecord>();
  // This airport lies only 0.01 degrees from the VOR ABC on V5, yet KABC is not accepted as an
  // entry to the airway: the fix must be on it by name, not by nearness.
  airport->SetKey("a.KABC");
  airport->position = Deg(40.01, -74.01);
  records["KABC"] = std::move(airport);
  Fix("ABC", 40, -74, "v.");
  airways["V5"] = {"ABC EEE"};
  struct Case {
    const char* route;
    const char* error;
  } cases[] = {
      {"V1 AAA", "No leading fix found for V1 airway!"},
      {"AAA V1", "No trailing fix found for V1 airway!"},
      {"AAA V9 CCC", "V9 navaid/airway not found!"},
      {"NNN V1 CCC", "Fix NNN of V1 airway not found!"},
      {"KABC V5 EEE", "Fix KABC of V5 airway not found!"},
      {"AAA@4x5 BBB", ""},
      {"AAA@ BBB", "Invalid altitude. Format is feet in hundreds (e.g. 1.2 = 120 ft)."},
      {"AAA V1 CCC@high", "Invalid altitude. Format is feet in hundreds (e.g. 1.2 = 120 ft)."},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.route), c.error) << c.route;
  // Both ends resolve here, but a fix between them has no record. That is an error of its own; the
  // fix is not silently left out of the expanded route.
  airways["V6"] = {"AAA MISSING CCC"};
  EXPECT_EQ(Expand("AAA V6 CCC"), "Fix MISSING of V6 airway not found!");
  // Only expired data may be the reason.
  EXPECT_EQ(Expand("AAA V9 CCC", nullptr, true), "V9 navaid/airway not found or data expired!");
}

TEST_F(RouteTest, IdentifiersAndAirwaysInAnyLetterCase) {
  Fix("home", 40.5, -74.5);  // a user's own fix named in lower case keeps its name
  struct Case {
    const char* route;
    const char* expanded;
  } cases[] = {
      {"aaa v1 eee", "AAA BBB CCC DDD EEE"},
      {"Aaa@45 bBb", "AAA@45 BBB"},
      {"bbb @v23 xyz", "BBB XYZ"},
      {"f.aaa", "f.AAA"},
      {"home aaa", "home AAA"},
  };
  // The map owns its records, so a second entry for the same fix needs a copy. A fix typed with
  // its prefix keeps the prefix in the result, and only the ident changes case.
  records["f.AAA"] = records["AAA"]->Clone();  // typed with its key prefix
  for (const Case& c : cases) {
    std::string joined;
    EXPECT_EQ(Expand(c.route, &joined), "") << c.route;
    EXPECT_EQ(joined, c.expanded) << c.route;
  }
  // The message quotes the word as the pilot typed it, not in upper case.
  EXPECT_EQ(Expand("aaa nowhere"), "nowhere navaid/airway not found!");
}

// V1 and V3 share DDD, so the route changes airway there and DDD appears once. V1 and V2 share
// nothing: V1 runs along 40N from DDD to EEE, and V2 from SSS (39, -73.1) to NNN (41, -72.9)
// reaches 40N halfway, at -73. A new fix F-1 is made there, and EEE and SSS are not flown.
TEST_F(RouteTest, AirwayToAirwayAtAJunctionAndAtACrossing) {
  std::string joined;
  ASSERT_EQ(Expand("AAA V1 V3 QQQ", &joined), "");
  EXPECT_EQ(joined, "AAA BBB CCC DDD QQQ");
  ASSERT_EQ(Expand("AAA V1 V2 NNN", &joined), "");
  EXPECT_EQ(joined, "AAA BBB CCC DDD F-1 NNN");
  const NavRecord* crossing = planFixes.Find("f.F-1");
  ASSERT_NE(crossing, nullptr);
  EXPECT_NEAR(crossing->position.lat * kDegPerRad, 40, 1e-9);
  EXPECT_NEAR(crossing->position.lon * kDegPerRad, -73, 1e-9);
}

TEST_F(RouteTest, CrossingOfTwoChainsInTheLonLatPlane) {
  using P = std::optional<GeoPoint>;
  // An unknown fix is stepped over: its neighbours form one segment.
  std::vector<P> a{Deg(0, 0), std::nullopt, Deg(0, 2)};
  // This chain climbs from latitude -1 to 1 while its longitude goes from 0.5 to 1.5, so it meets
  // latitude 0 at longitude 1.
  std::vector<P> b{Deg(-1, 0.5), Deg(1, 1.5)};
  auto crossing = RouteExpander::FindCrossing(a, b);
  ASSERT_TRUE(crossing);
  EXPECT_NEAR(crossing->point.lon * kDegPerRad, 1, 1e-9);
  EXPECT_NEAR(crossing->point.lat * kDegPerRad, 0, 1e-9);
  // The indexes name the fix at the far end of the crossed segment in each chain. The unknown fix
  // still counts, hence 2 and not 1 for the first chain.
  EXPECT_EQ(crossing->laterFixA, 2u);
  EXPECT_EQ(crossing->laterFixB, 1u);
  EXPECT_FALSE(RouteExpander::FindCrossing(a, {Deg(1, 0), Deg(1, 2)})) << "parallel";
  EXPECT_FALSE(RouteExpander::FindCrossing({Deg(0, 1), Deg(1, 1)}, {Deg(0, 2), Deg(1, 2)})) << "both along meridians";
  // The extended line would meet latitude 0 at longitude 3.5, but the first chain ends at 2.
  EXPECT_FALSE(RouteExpander::FindCrossing(a, {Deg(-1, 3), Deg(1, 4)})) << "beyond the segments";
}

// The fourth argument is the one that varies here: true starts a new plan with every waypoint
// ahead, false carries the states over from the old plan.
TEST_F(RouteTest, SetRouteTextKeepsPassedStatesUnlessNew) {
  std::unique_ptr<FlightPlan> plan;
  // The comment line adds no waypoint, which leaves three entries. Altitudes are typed in hundreds
  // of feet, so @45 is stored as 4500.
  ASSERT_EQ(SetRouteText(plan, "AAA BBB@45\n;comment\nCCC", true, true, false, true, *this, planFixes), "");
  ASSERT_TRUE(plan);
  ASSERT_EQ(plan->Count(), 3u);
  EXPECT_EQ(plan->EntryAt(1).altitude, 4500);
  plan->EntryAt(0).state = PlanEntry::kPassed;
  ASSERT_EQ(SetRouteText(plan, "AAA CCC DDD", true, false, false, true, *this, planFixes), "");
  EXPECT_EQ(plan->EntryAt(0).state, PlanEntry::kPassed) << "a waypoint of the old plan keeps its state";
  EXPECT_EQ(plan->EntryAt(1).state, PlanEntry::kAhead);
  plan->EntryAt(0).state = PlanEntry::kPassed;
  ASSERT_EQ(SetRouteText(plan, "AAA CCC", true, true, false, true, *this, planFixes), "");
  EXPECT_EQ(plan->EntryAt(0).state, PlanEntry::kAhead);
  // A failed route leaves no plan at all, not even the previous one, so callers must test the
  // pointer before using it.
  EXPECT_EQ(SetRouteText(plan, "AAA NOWHERE", true, true, false, true, *this, planFixes), "NOWHERE navaid not found!");
  EXPECT_FALSE(plan);
}

TEST_F(RouteTest, EditTextWithRegionLettersAndAltitudes) {
  auto jfk = std::make_unique<AirportRecord>();
  jfk->SetKey("a.JFK");
  // The region letter is put in front of the ident and the "a." prefix is dropped, so the record
  // a.JFK is shown as KJFK. AAA has no letter set and stays as it is.
  jfk->sourceLetter = 'K';
  jfk->position = Deg(40.64, -73.78);
  records["a.JFK"] = std::move(jfk);
  std::unique_ptr<FlightPlan> plan;
  ASSERT_EQ(SetRouteText(plan, "a.JFK@45 AAA@45.5", true, true, false, true, *this, planFixes), "");
  EXPECT_EQ(RouteEditText(*plan), "KJFK@45 AAA@45.5");
  // Feet are divided by 100, and decimals appear only when needed: 4500 gives 45, 4550 gives 45.5
  // and 120 gives 1.2.
  EXPECT_EQ(AltitudeSuffix(4500), "@45");
  EXPECT_EQ(AltitudeSuffix(4550), "@45.5");
  EXPECT_EQ(AltitudeSuffix(120), "@1.2");
}

}  // namespace
}  // namespace kestra
