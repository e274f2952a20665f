/*
 * Checks how the nearest page finds, filters, orders and selects what it lists. The tests fill a
 * NavDatabase, and NearestSearch::Run reads it around a position to produce rows. The search
 * object keeps its radius from one draw to the next, so tests of repeated draws reuse one object
 * while the Run helper starts afresh. NearestPageModel adds the tab, the selected row and the
 * repaint request on top; its tests refresh it after a key to see the selection settle on the rows
 * found.
 */
#include "display/pages/nearest/NearestSearch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display/pages/nearest/NearestPageModel.h"
#include "display/SettingsFixture.h"
#include "display/common/DirectionKey.h"
#include "nav/UserFixes.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/VorRecord.h"

namespace kestra {
namespace {

// GeoPoint holds radians, hence the conversion of both coordinates.
const GeoPoint kHere(40.0 * kRadPerDeg, -73.0 * kRadPerDeg);

// The point `nm` from the reference on true course `courseDeg`.
GeoPoint Away(double nm, double courseDeg) {
  // The distance goes in as an angle at the earth's centre: 60 nm is about one degree, or 0.01745
  // rad.
  return DestinationPoint(kHere.lat, kHere.lon, nm / kNmPerRad, courseDeg * kRadPerDeg);
}

// Stands in for the true-to-magnetic conversion with no variation, so that expected bearings equal
// the courses given to Away.
double Same(double trueDeg) { return trueDeg; }

// Builds a record whose name comes from its key without the type prefix: "a.NEAR" is named "NEAR
// name". The key needs at least two characters, or substr throws.
template <typename T>
std::unique_ptr<T> Make(const std::string& key, GeoPoint position) {
  auto record = std::make_unique<T>();
  record->SetKey(key);
  record->SetName(key.substr(2) + " name");
  record->position = position;
  return record;
}

// GoogleTest builds a new fixture for each test, so the database starts empty every time and the
// helpers only add to it.
class NearestSearchTest : public ::testing::Test {
 protected:
  // An airport with one runway of `lengthFt` and `surface` (1 asphalt, 0 none/turf), or no
  // runway data at all when lengthFt is 0.
  void AddAirport(const std::string& ident, GeoPoint at, int lengthFt, int surface, bool userEntry = false) {
    auto airport = Make<AirportRecord>("a." + ident, at);
    airport->airportId = ident;
    if (userEntry) airport->flags |= kAirportUserEntry;
    // The record is moved into the database here and the pointer is null afterwards, so its fields
    // must be set before this line.
    db.AddNav(std::move(airport), false);
    // Leaves the airport in the database without any details, which is not the same as having a
    // runway of unknown surface.
    if (lengthFt == 0) return;
    auto details = std::make_unique<AirportDetails>();
    // The details repeat the airport's ident so that the two belong together.
    details->ident = ident;
    details->airportId = ident;
    RunwayRecord runway;
    runway.length = lengthFt;
    runway.surface = static_cast<uint8_t>(surface);
    details->runways.push_back(runway);
    db.AddAirportDetails(std::move(details));
  }
  void AddFix(const std::string& ident, GeoPoint at, uint8_t usage) {
    auto fix = Make<FixRecord>("f." + ident, at);
    fix->usage = usage;
    db.AddNav(std::move(fix), false);
  }
  std::vector<std::string> Keys(const NearestSearch& search) {
    std::vector<std::string> keys;
    for (const auto& row : search.Rows()) keys.push_back(row.key);
    return keys;
  }
  // A new search on each call starts at the tab's own first radius, so results do not depend on
  // earlier calls in the same test.
  std::vector<std::string> Run(int tab, int rows, const AirportFilter& filter = {}, const UserFixes* fixes = nullptr) {
    NearestSearch search(tab);
    search.Run(db, kHere, rows, filter, fixes, Same, DistanceUnit::kNauticalMiles);
    return Keys(search);
  }

  NavDatabase db;
};

TEST_F(NearestSearchTest, ListsClosestFirstAndKeepsOnlyTheRowsOnScreen) {
  // Added out of order, so the expected order can only come from sorting by distance.
  AddAirport("FAR", Away(15, 200), 3000, 1);
  AddAirport("NEAR", Away(2, 10), 3000, 1);
  AddAirport("MID", Away(8, 100), 3000, 1);
  AddAirport("EDGE", Away(12, 300), 3000, 1);
  EXPECT_EQ(Run(kTabAirport, 10), (std::vector<std::string>{"a.NEAR", "a.MID", "a.EDGE", "a.FAR"}));
  EXPECT_EQ(Run(kTabAirport, 2), (std::vector<std::string>{"a.NEAR", "a.MID"}));

  NearestSearch search(kTabAirport);
  search.Run(db, kHere, 10, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
  ASSERT_EQ(search.Rows().size(), 4u);
  EXPECT_NEAR(search.Rows()[0].distance, 2.0, 0.01);
  EXPECT_EQ(search.Rows()[0].identifier, "NEAR");
  EXPECT_EQ(search.Rows()[0].name, "NEAR name");
  EXPECT_EQ(search.Rows()[0].bearing, 10);
  EXPECT_EQ(search.Rows()[1].bearing, 100);
}

// Both positions come from the same Away arguments, so the distances are exactly equal and only
// the order of arrival can decide.
TEST_F(NearestSearchTest, EqualDistancesKeepTheOrderTheyCameIn) {
  // The user fix on the same spot comes after the database's enumeration.
  AddFix("DBFIX", Away(5, 45), 0);
  UserFixes fixes;
  auto user = Make<FixRecord>("f.U.MINE", Away(5, 45));
  ASSERT_TRUE(fixes.AddLoaded(std::move(user)));
  EXPECT_EQ(Run(kTabFix, 6, {}, &fixes), (std::vector<std::string>{"f.DBFIX", "f.U.MINE"}));
}

TEST_F(NearestSearchTest, NothingWithoutAPosition) {
  AddAirport("NEAR", Away(2, 10), 3000, 1);
  NearestSearch search(kTabAirport);
  // A default GeoPoint means that the position is unknown. The search ends before it widens the
  // radius, which stays at the airports' first 20 nm.
  search.Run(db, GeoPoint(), 6, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
  EXPECT_TRUE(search.Rows().empty());
  EXPECT_EQ(search.RadiusNm(), 20);
}

TEST_F(NearestSearchTest, FindsAcrossTheDateLine) {
  // The two points are 0.1 degree of longitude apart, 6 nm * cos 40 = 4.6 nm. Subtracting the
  // longitudes without wrapping would give 359.9 degrees and miss the navaid.
  const GeoPoint east(40.0 * kRadPerDeg, 179.95 * kRadPerDeg);
  auto vor = Make<VorRecord>("v.WEST", GeoPoint(40.0 * kRadPerDeg, -179.95 * kRadPerDeg));
  db.AddNav(std::move(vor), false);
  NearestSearch search(kTabVor);
  search.Run(db, east, 6, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
  ASSERT_EQ(search.Rows().size(), 1u);
  EXPECT_NEAR(search.Rows()[0].distance, 4.6, 0.1);
  EXPECT_EQ(search.Rows()[0].bearing, 90);
}

TEST_F(NearestSearchTest, AListNotFilledLooksUpTo100nmAtItsFirstDraw) {
  for (int i = 0; i < 3; ++i) AddFix("F" + std::to_string(i), Away(1 + i, 90), 0);
  AddFix("FAR", Away(90, 180), 0);
  NearestSearch airports(kTabAirport);
  NearestSearch fixes(kTabFix);
  EXPECT_EQ(airports.RadiusNm(), 20);
  EXPECT_EQ(fixes.RadiusNm(), 40);
  // Four fixes never fill six rows, so the radius goes from 40 to 100 nm within the first draw and
  // reaches the one at 90 nm. Later draws must neither widen it further nor lose that row.
  for (int draw = 0; draw < 3; ++draw) {
    fixes.Run(db, kHere, 6, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
    EXPECT_EQ(fixes.RadiusNm(), 100) << draw;
    EXPECT_EQ(Keys(fixes), (std::vector<std::string>{"f.F0", "f.F1", "f.F2", "f.FAR"})) << draw;
  }
}

TEST_F(NearestSearchTest, AFilledListLooksJustBeyondItsFarthestRowButNeverBelowAStep) {
  // Twelve airports at 0.1 to 1.2 nm, twice as many as the rows asked for.
  for (int i = 0; i < 12; ++i) AddAirport("A" + std::to_string(i), Away(0.1 + 0.1 * i, 30 * i), 3000, 1);
  NearestSearch search(kTabAirport);
  search.Run(db, kHere, 6, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
  EXPECT_EQ(search.Rows().size(), 6u);
  EXPECT_EQ(search.RadiusNm(), 10);  // the sixth row at 0.6 nm: a step, and one more
  const std::vector<std::string> first = Keys(search);
  // The radius follows the farthest row shown, so repeated draws must settle instead of shrinking
  // it a little each time.
  for (int draw = 0; draw < 10; ++draw) search.Run(db, kHere, 6, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
  EXPECT_EQ(search.RadiusNm(), 10);
  EXPECT_EQ(Keys(search), first);
}

TEST_F(NearestSearchTest, TheSearchIsACircle) {
  // 18 nm due north lies outside a box whose corners are 20 nm away (its sides reach 14 nm);
  // 19.5 nm to the north-east lies inside it. The north one is the nearest, at the first draw.
  db.AddNav(Make<VorRecord>("v.NORTH", Away(18, 0)), false);
  // 19.5 nm on course 045 is 13.8 nm north and 13.8 nm east, just within the 14.1 nm sides.
  db.AddNav(Make<VorRecord>("v.CORNER", Away(19.5, 45)), false);
  db.AddNav(Make<VorRecord>("v.OUT", Away(21, 45)), false);
  NearestSearch search(kTabVor);
  // Two rows are filled at once, so the list has no reason to look farther and the result shows
  // the shape of the first circle.
  search.Run(db, kHere, 2, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
  EXPECT_EQ(Keys(search), (std::vector<std::string>{"v.NORTH", "v.CORNER"}));
  // Every direction alike: four navaids 19 nm away at the compass points, one 21 nm away in a
  // corner of the box, four rows.
  NavDatabase around;
  // A separate database keeps the navaids above out of this count. With four rows, a compass point
  // missed by the search would leave its place to v.DIAG.
  for (int course : {0, 90, 180, 270}) around.AddNav(Make<VorRecord>("v.C" + std::to_string(course), Away(19, course)), false);
  around.AddNav(Make<VorRecord>("v.DIAG", Away(21, 135)), false);
  NearestSearch compass(kTabVor);
  compass.Run(around, kHere, 4, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
  EXPECT_EQ(compass.Rows().size(), 4u);
  for (const NearestRow& row : compass.Rows()) EXPECT_NE(row.key, "v.DIAG");
}

TEST_F(NearestSearchTest, TheListStandsStillWhileTheAircraftDoes) {
  // Many turf strips close by and the hard runways farther out: the filtered strips must not
  // shrink the circle below the airports the list shows.
  for (int i = 0; i < 12; ++i) AddAirport("T" + std::to_string(i), Away(0.5 + 0.1 * i, 30 * i), 3000, 0);
  // Nine hard runways at 10 to 18 nm, as many as the rows asked for. Were the twelve strips within
  // 1.6 nm counted, the list would seem full and the circle would close in front of these.
  for (int i = 0; i < 9; ++i) AddAirport("H" + std::to_string(i), Away(10 + i, 40 * i), 3000, 1);
  NearestSearch search(kTabAirport);
  // The default filter admits hard surfaces only, which is what drops the strips.
  search.Run(db, kHere, 9, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
  const std::vector<std::string> first = Keys(search);
  ASSERT_EQ(first.size(), 9u);
  EXPECT_EQ(first.front(), "a.H0");
  EXPECT_EQ(first.back(), "a.H8");
  for (int draw = 0; draw < 10; ++draw) {
    search.Run(db, kHere, 9, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
    EXPECT_EQ(Keys(search), first) << draw;
  }
  EXPECT_EQ(search.Candidates(), 9) << "the turf strips are not counted";
}

TEST_F(NearestSearchTest, AirportFiltersOnSurfaceLengthAndUserAirports) {
  AddAirport("HARD", Away(1, 0), 3000, 1);
  AddAirport("TURF", Away(2, 0), 5000, 0);
  AddAirport("NODATA", Away(3, 0), 0, 0);
  AddAirport("USER", Away(4, 0), 0, 0, true);
  // The filter's values are, in order, hard surfaces only, users' airports included, and the
  // shortest runway in feet. NODATA appears in no result, even with no limits set: an airport
  // without runway data is listed only as a user's own.
  struct Case {
    AirportFilter filter;
    std::vector<std::string> keys;
  } cases[] = {
      {{true, false, 0}, {"a.HARD"}},
      {{false, false, 0}, {"a.HARD", "a.TURF"}},
      {{false, false, 4000}, {"a.TURF"}},
      {{true, false, 4000}, {}},
      {{false, false, 5000}, {"a.TURF"}},  // the minimum itself passes
      {{true, true, 0}, {"a.HARD", "a.USER"}},
      {{true, true, 99999}, {"a.USER"}},  // users' airports pass whatever their runways
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filter.hardSurfaceOnly << c.filter.includeUser << c.filter.minRunwayFt);
    EXPECT_EQ(Run(kTabAirport, 6, c.filter), c.keys);
  }
}

TEST_F(NearestSearchTest, FixTabsSplitFixesByUsage) {
  AddFix("PLAIN", Away(1, 0), 0);
  AddFix("LOW", Away(2, 0), kUsageLow);
  AddFix("TERM", Away(3, 0), kUsageTerminal);
  // Carries both bits and is listed on neither tab: the terminal tab wants fixes without the low
  // bit, the fix tab those without the terminal bit.
  AddFix("TERMLOW", Away(4, 0), kUsageTerminal | kUsageLow);
  AddFix("VRP", Away(5, 0), kUsageVrp);
  EXPECT_EQ(Run(kTabFix, 6), (std::vector<std::string>{"f.PLAIN", "f.LOW"}));
  EXPECT_EQ(Run(kTabTerminal, 6), (std::vector<std::string>{"f.TERM"}));
  EXPECT_EQ(Run(kTabVrp, 6), (std::vector<std::string>{"f.VRP"}));
  db.AddNav(Make<VorRecord>("v.VOR", Away(1, 0)), false);
  EXPECT_EQ(Run(kTabVor, 6), (std::vector<std::string>{"v.VOR"}));
}

TEST_F(NearestSearchTest, BearingIsMagneticWholeDegreesWith360ForNorth) {
  db.AddNav(Make<VorRecord>("v.NORTH", Away(10, 0)), false);
  db.AddNav(Make<VorRecord>("v.EAST", Away(12, 90)), false);
  NearestSearch search(kTabVor);
  search.Run(db, kHere, 6, {}, nullptr, Same, DistanceUnit::kNauticalMiles);
  ASSERT_EQ(search.Rows().size(), 2u);
  // North is written 360, never 0, as on a compass.
  EXPECT_EQ(search.Rows()[0].bearing, 360);
  // The direction is that of the aircraft seen from the navaid: with the navaid to the north, the
  // aircraft is south of it.
  EXPECT_STREQ(DirectionFromNavaid(search.Rows()[0].bearing), "S");
  EXPECT_EQ(search.Rows()[1].bearing, 90);
  EXPECT_STREQ(DirectionFromNavaid(search.Rows()[1].bearing), "W");
  // West variation adds to the true bearing.
  NearestSearch magnetic(kTabVor);
  magnetic.Run(db, kHere, 6, {}, nullptr, [](double t) { return t + 13; }, DistanceUnit::kNauticalMiles);
  EXPECT_EQ(magnetic.Rows()[0].bearing, 13);
}

// Whole degrees are compared, so the change falls between 21 and 22: 201 reversed is 21, still N,
// and 202 reversed is 22, NE. On the other side of north, 156 reversed is 336, NW, and 157 is 337,
// N.
TEST(NearestDirection, EightPointsOfTheReverseBearing) {
  struct Case {
    int bearing;
    const char* direction;
  } cases[] = {{180, "N"}, {201, "N"}, {202, "NE"}, {270, "E"}, {336, "SE"}, {337, "S"},
               {360, "S"}, {21, "S"}, {22, "SW"}, {90, "W"}, {156, "NW"}, {157, "N"}};
  for (const Case& c : cases) EXPECT_STREQ(DirectionFromNavaid(c.bearing), c.direction) << c.bearing;
}

TEST(AirportFilterSettings, DefaultsAndRoundTrip) {
  test::SettingsFixture settings;
  AirportFilter initial = AirportFilter::Read(settings.store);
  EXPECT_TRUE(initial.hardSurfaceOnly);
  EXPECT_FALSE(initial.includeUser);
  EXPECT_EQ(initial.minRunwayFt, 0);
  // Differs from the defaults in all three fields, so one that is not stored would show up on
  // reading back.
  AirportFilter changed{false, true, 2500};
  changed.Write(settings.store);
  AirportFilter back = AirportFilter::Read(settings.store);
  EXPECT_FALSE(back.hardSurfaceOnly);
  EXPECT_TRUE(back.includeUser);
  EXPECT_EQ(back.minRunwayFt, 2500);
}

// --- the page's tabs and selection ----------------------------------------------------------

class NearestPageModelTest : public NearestSearchTest {
 protected:
  // Surface and length do not limit the list here, so what is selected depends on distance and
  // rows alone.
  void Refresh(int rows = 6) { model.Refresh(db, kHere, rows, {false, false, 0}, nullptr, Same, DistanceUnit::kNauticalMiles); }
  NearestPageModel model;
};

TEST_F(NearestPageModelTest, TabsComeFromTheTabTextWithEmptyPartsLeftOut) {
  EXPECT_EQ(NearestPageModel::TabNames(),
            (std::vector<std::string>{"AIRPORT", "VOR", "FIX", "TERM", "VRP", "TRAFFIC"}));
  EXPECT_EQ(NearestPageModel::TabNames("\tA\t\tB\t"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(NearestPageModelTest, LeftAndRightWalkTheTabsAndStopAtTheEnds) {
  // No tab is selected until the first key, whichever arrow it is.
  EXPECT_EQ(model.SelectedTab(), -1);
  EXPECT_TRUE(model.OnKey(kKeyLeft));  // the first key shows the first tab; Left stays there
  EXPECT_EQ(model.SelectedTab(), kTabAirport);
  std::vector<int> seen;
  // Five steps reach the last tab. The two more still return true: the key is handled although
  // nothing moves.
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(model.OnKey(kKeyRight));
    seen.push_back(model.SelectedTab());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 5, 5}));
  EXPECT_TRUE(model.OnKey(kKeyLeft));
  EXPECT_EQ(model.SelectedTab(), kTabVrp);
  EXPECT_FALSE(model.OnKey(999));
}

TEST_F(NearestPageModelTest, TheTrafficTabListsTheRowsItIsGiven) {
  ASSERT_TRUE(model.SelectTab(kTabTraffic));
  std::vector<NearestRow> rows(5);
  for (size_t i = 0; i < rows.size(); ++i) rows[i].identifier = "N" + std::to_string(i);
  model.RefreshTraffic(rows, 3);
  ASSERT_EQ(model.Rows().size(), 3u) << "no more than the rows on screen";
  EXPECT_EQ(model.Rows()[0].identifier, "N0");
  model.OnKey(kKeyDown);
  // The selected row outlives a refresh as long as the new list is long enough; the empty list
  // below puts it back to 0.
  model.RefreshTraffic(rows, 3);
  EXPECT_EQ(model.SelectedRow(), 1);
  EXPECT_EQ(model.SelectedKey(), "") << "a target is no place to fly to";
  model.RefreshTraffic({}, 3);
  EXPECT_TRUE(model.Rows().empty());
  EXPECT_EQ(model.SelectedRow(), 0);
}

TEST_F(NearestPageModelTest, ATabChangeStartsANewSearch) {
  for (int i = 0; i < 2; ++i) AddAirport("A" + std::to_string(i), Away(1 + i, 0), 3000, 1);
  // Two airports leave the six rows unfilled, which takes the radius to 100 nm, so a search
  // carried over would be noticed at the end.
  Refresh();
  Refresh();
  ASSERT_EQ(model.Search()->RadiusNm(), 100);
  model.OnKey(kKeyDown);
  Refresh();
  EXPECT_EQ(model.SelectedRow(), 1);
  model.OnKey(kKeyRight);
  model.OnKey(kKeyLeft);
  // Read before any refresh, because drawing the unfilled list would widen the new search again.
  EXPECT_EQ(model.SelectedRow(), 0);
  EXPECT_EQ(model.Search()->RadiusNm(), 20);
}

TEST_F(NearestPageModelTest, SelectionIsClampedToTheRowsFound) {
  for (int i = 0; i < 3; ++i) AddAirport("A" + std::to_string(i), Away(1 + i, 0), 3000, 1);
  Refresh();
  EXPECT_EQ(model.SelectedKey(), "a.A0");
  model.OnKey(kKeyUp);
  Refresh();
  EXPECT_EQ(model.SelectedRow(), 0);  // Up on the first row stays there
  // Four steps over three rows, one more than it takes to run into the end.
  for (int i = 0; i < 4; ++i) {
    model.OnKey(kKeyDown);
    Refresh();
  }
  EXPECT_EQ(model.SelectedRow(), 2);  // Down on the last row stays there
  EXPECT_EQ(model.SelectedKey(), "a.A2");
  // Fewer rows on screen than found: the selection follows the screen.
  Refresh(2);
  // Row 2 no longer exists on a screen of two rows, so the selection falls back to row 1, and
  // selecting row 2 is refused.
  EXPECT_EQ(model.SelectedRow(), 1);
  EXPECT_FALSE(model.SelectRow(2));
  EXPECT_TRUE(model.SelectRow(0));
  EXPECT_EQ(model.SelectedKey(), "a.A0");
}

TEST_F(NearestPageModelTest, AnEmptyListHasNoSelection) {
  Refresh();
  // Row 0 is only the resting value here; the empty key tells that nothing is selected.
  EXPECT_EQ(model.SelectedRow(), 0);
  EXPECT_EQ(model.SelectedKey(), "");
  model.OnKey(kKeyDown);
  Refresh();
  EXPECT_EQ(model.SelectedKey(), "");
}

TEST_F(NearestPageModelTest, TouchingTheStripSelectsTheTabUnderIt) {
  // The widths add up to edges at 60, 100, 140, 190 and 230. A tab owns its left edge but not its
  // right one, so x = 60 is already tab 1 and 230 is past the strip.
  model.Strip().SetWidths({60, 40, 40, 50, 40});
  struct Case {
    int x;
    int tab;
  } cases[] = {{0, 0}, {59, 0}, {60, 1}, {100, 2}, {140, 3}, {229, 4}};
  for (const Case& c : cases) EXPECT_EQ(model.Strip().TabAt(c.x), c.tab) << c.x;
  EXPECT_EQ(model.Strip().TabAt(230), -1);
  EXPECT_EQ(model.Strip().TabAt(-1), -1);
  EXPECT_TRUE(model.ClickStrip(150));
  EXPECT_EQ(model.SelectedTab(), kTabTerminal);
  // A touch outside the strip leaves the selected tab alone.
  EXPECT_FALSE(model.ClickStrip(300));
  EXPECT_EQ(model.SelectedTab(), kTabTerminal);
}

TEST_F(NearestPageModelTest, KeysAskForAFullRepaintOnce) {
  Refresh();
  // Taking the request also clears it. This first call discards whatever the set-up asked for, so
  // that the later results come from the key alone.
  model.TakeFullRepaint();
  EXPECT_FALSE(model.TakeFullRepaint());
  model.OnKey(kKeyDown);
  EXPECT_TRUE(model.TakeFullRepaint());
  EXPECT_FALSE(model.TakeFullRepaint());
}

}  // namespace
}  // namespace kestra
