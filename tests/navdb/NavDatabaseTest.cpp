/*
 * Fills a NavDatabase in memory, without opening a file, and checks key lookup, area and obstacle
 * walks, airport details and the defaults. Records are built by Make and handed over to the
 * database, and a KeyCollector then notes what a walk offers and can end it early. The order of
 * the results is part of what is checked: one-degree longitude buckets from west to east, and
 * rising latitude inside a bucket. The last test also sets the published database, which is shared
 * state and has to be reset.
 */
#include "navdb/NavDatabase.h"

#include <gtest/gtest.h>

#include <cmath>

#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/VorRecord.h"

namespace kestra {
namespace {

// GeoPoint works in radians, while the tests are written in degrees.
GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// The key carries its kind prefix, such as "a." or "v.". SetKey's result is not looked at here, so
// keys must stay within the 13 characters it accepts.
template <typename T>
std::unique_ptr<T> Make(const char* key, GeoPoint position) {
  auto record = std::make_unique<T>();
  record->SetKey(key);
  record->position = position;
  return record;
}

// Records the keys offered, and stops after `stopAfter` when set.
class KeyCollector : public AreaVisitor {
 public:
  int Visit(const NavRecord& record, void*) override {
    keys.push_back(record.GetKey());
    // The record is stored before the count is compared, so a stopAfter of 2 leaves exactly two
    // keys. A non-zero result ends the walk.
    return stopAfter && keys.size() >= stopAfter ? 1 : 0;
  }
  int VisitObstacle(const ObstacleRecord& obstacle, void*) override {
    tops.push_back(obstacle.TopFt());
    // Returns 7 where Visit returns 1, so a test can tell that the walk hands back the visitor's
    // own value and not a fixed one.
    return stopAfter && tops.size() >= stopAfter ? 7 : 0;
  }
  std::vector<std::string> keys;
  std::vector<int> tops;
  // Zero means no limit. Keys and tops are counted separately against it.
  size_t stopAfter = 0;
};

TEST(NavDatabaseFind, BareIdentifierPrefersVorThenNdbAirportFix) {
  NavDatabase db;
  db.AddNav(Make<AirportRecord>("a.XYZ", Deg(40, -73)), false);
  db.AddNav(Make<FixRecord>("f.XYZ", Deg(40, -73)), false);
  // The VOR is added last and lies a degree further north, so finding it first cannot be an effect
  // of insertion or latitude order.
  db.AddNav(Make<VorRecord>("v.XYZ", Deg(41, -73)), false);
  const NavRecord* hit = db.FindNav("XYZ");
  ASSERT_NE(hit, nullptr);
  EXPECT_STREQ(hit->GetKey(), "v.XYZ");
  ASSERT_NE(db.FindNav("a.XYZ"), nullptr);
  EXPECT_EQ(db.FindNav("a.XYZ")->GetType(), kTypeAirport);
  // A key with a prefix is looked up as it stands: there is no "n.XYZ", and the other kinds with
  // that identifier are not offered instead.
  EXPECT_EQ(db.FindNav("n.XYZ"), nullptr);
  EXPECT_EQ(db.FindNav("X"), nullptr);  // too short for the prefix tries
  EXPECT_EQ(db.FindNav(""), nullptr);
}

TEST(NavDatabaseAdd, KeepsTheFirstRecordOfAKeyAndListsTextAirports) {
  NavDatabase db;
  auto first = Make<AirportRecord>("a.XYZ", Deg(40, -73));
  first->SetName("FIRST");
  EXPECT_TRUE(db.AddNav(std::move(first), false));
  auto second = Make<AirportRecord>("a.XYZ", Deg(41, -73));
  second->SetName("SECOND");
  // The duplicate is refused although its position differs, because the key alone decides. The
  // name check below shows that the first record was not overwritten.
  EXPECT_FALSE(db.AddNav(std::move(second), false));
  EXPECT_STREQ(db.FindNav("a.XYZ")->GetName(), "FIRST");
  // The second argument decides whether an airport is listed as a user airport: true keeps a.NDB1
  // off the list. The VOR is added with false and still does not appear, since the list is for
  // airports.
  EXPECT_TRUE(db.AddNav(Make<AirportRecord>("a.NDB1", Deg(40, -73)), true));
  EXPECT_TRUE(db.AddNav(Make<VorRecord>("v.XYZ", Deg(40, -73)), false));
  EXPECT_EQ(db.UserAirportKeys(), std::vector<std::string>{"a.XYZ"});
  // a.XYZ, a.NDB1 and v.XYZ; the refused duplicate does not count.
  EXPECT_EQ(db.RecordCount(), 3u);

  EXPECT_TRUE(db.Contains("a.XYZ"));
  EXPECT_TRUE(db.RemoveNav("a.XYZ"));
  EXPECT_FALSE(db.Contains("a.XYZ"));
  EXPECT_FALSE(db.RemoveNav("a.XYZ"));
  EXPECT_EQ(db.FindNav("a.XYZ"), nullptr);
  // The area walk uses the buckets and not the key lookup, so this shows that removal took the
  // record out of both.
  KeyCollector visitor;
  db.SearchArea({-80, -70, 30, 50}, visitor, nullptr, false, 0);
  EXPECT_EQ(visitor.keys, (std::vector<std::string>{"a.NDB1", "v.XYZ"}));
}

TEST(NavDatabaseArea, BucketsAreWalkedSouthToNorthInInsertionOrderForEqualLatitudes) {
  NavDatabase db;
  // All four longitudes fall in degree 10 and so share one bucket. The northernmost is added first
  // and must come out last, while the two at latitude 44 keep the order in which they were added.
  db.AddNav(Make<FixRecord>("f.NORTH", Deg(45, 10.5)), false);
  db.AddNav(Make<FixRecord>("f.SAME1", Deg(44, 10.2)), false);
  db.AddNav(Make<FixRecord>("f.SAME2", Deg(44, 10.7)), false);
  db.AddNav(Make<FixRecord>("f.SOUTH", Deg(43, 10.9)), false);
  KeyCollector visitor;
  EXPECT_EQ(db.SearchArea({10, 11, 40, 50}, visitor, nullptr, false, 0), 0);
  EXPECT_EQ(visitor.keys,
            (std::vector<std::string>{"f.SOUTH", "f.SAME1", "f.SAME2", "f.NORTH"}));
}

TEST(NavDatabaseArea, EdgesKindsAndStopping) {
  NavDatabase db;
  db.AddNav(Make<AirportRecord>("a.APT", Deg(10.5, 20.5)), false);
  db.AddNav(Make<VorRecord>("v.VOR", Deg(10.5, 20.6)), false);
  db.AddNav(Make<FixRecord>("f.FIX", Deg(10.5, 20.7)), false);
  db.AddNav(Make<FixRecord>("f.NEDGE", Deg(11.0, 20.5)), false);  // on the north edge: out
  db.AddNav(Make<FixRecord>("f.SEDGE", Deg(10.0, 20.5)), false);  // on the south edge: in
  db.AddNav(Make<FixRecord>("f.EAST", Deg(10.5, 20.95)), false);  // east of the box

  // With these records, kind 1 gives airports, 2 gives VORs, and both 3 and 5 give fixes. The
  // unknown kind 9 behaves like 0 and filters nothing.
  struct Case {
    int kind;
    std::vector<std::string> expected;
  } cases[] = {
      {0, {"f.SEDGE", "a.APT", "v.VOR", "f.FIX"}},
      {1, {"a.APT"}},
      {2, {"v.VOR"}},
      {3, {"f.SEDGE", "f.FIX"}},
      {5, {"f.SEDGE", "f.FIX"}},
      {9, {"f.SEDGE", "a.APT", "v.VOR", "f.FIX"}},
  };
  for (const Case& c : cases) {
    KeyCollector visitor;
    db.SearchArea({20.2, 20.9, 10.0, 11.0}, visitor, nullptr, false, c.kind);
    EXPECT_EQ(visitor.keys, c.expected) << "kind " << c.kind;
  }
  KeyCollector stopper;
  stopper.stopAfter = 2;
  // The walk returns the visitor's 1, and the two remaining records in the box are not offered.
  EXPECT_EQ(db.SearchArea({20.2, 20.9, 10.0, 11.0}, stopper, nullptr, false, 0), 1);
  EXPECT_EQ(stopper.keys.size(), 2u);

  KeyCollector inWholeDegree;  // floor and ceil of the same value: no bucket at all
  db.SearchArea({20.0, 20.0, 0, 20}, inWholeDegree, nullptr, false, 0);
  EXPECT_TRUE(inWholeDegree.keys.empty());
}

TEST(NavDatabaseArea, BoxAcrossTheDateLineWalksBucket359ThenBucket0) {
  NavDatabase db;
  db.AddNav(Make<FixRecord>("f.WEST", Deg(5, -179.8)), false);  // bucket 0
  db.AddNav(Make<FixRecord>("f.EAST", Deg(5, 179.8)), false);   // bucket 359
  // Longitude -179.2 rounds down to -180, so this fix shares bucket 0 with f.WEST. Choosing
  // buckets is not enough, and the longitude of each record has to be compared with the box as
  // well.
  db.AddNav(Make<FixRecord>("f.FAR", Deg(5, -179.2)), false);   // outside the box
  KeyCollector visitor;
  db.SearchArea({179.5, -179.5, 0, 10}, visitor, nullptr, false, 0);
  EXPECT_EQ(visitor.keys, (std::vector<std::string>{"f.EAST", "f.WEST"}));
}

TEST(LongitudeDegrees, WestToEastAcrossTheDateLine) {
  // The range is half open: first is the west edge rounded down and end is the east edge rounded
  // up. When east is less than west, 360 is added to it: 179.5 to -179.5 becomes 179.5 to 180.5,
  // giving 179 and 181.
  struct Case {
    double west, east;
    long first, end;
  };
  const Case cases[] = {
      {-74.5, -72.2, -75, -72},  {179.5, -179.5, 179, 181}, {-180, 180, -180, 180},
      {10.5, 9.5, 10, 370},      // nearly the whole earth the other way round
      {10.3, 10.3, 10, 11},      // a point
      {20.0, 20.0, 20, 20},      // a line on a whole degree touches none
      {-500, 500, -500, -140},   // never more than the earth
  };
  for (const Case& c : cases) {
    const LongitudeDegrees d = LongitudeDegreesOf(c.west, c.east);
    EXPECT_EQ(d.first, c.first) << c.west << " " << c.east;
    EXPECT_EQ(d.end, c.end) << c.west << " " << c.east;
  }
  // An edge that is not a number must give an empty range, so that a walk over it visits no
  // bucket.
  EXPECT_EQ(LongitudeDegreesOf(std::nan(""), 10).end - LongitudeDegreesOf(std::nan(""), 10).first, 0);
  // Degree 180 is the same meridian as -180 and wraps to bucket 0. This lets a range run past 180,
  // as the date line case does.
  EXPECT_EQ(BucketOfDegree(180), 0);
  EXPECT_EQ(BucketOfDegree(179), 359);
}

TEST(NavDatabaseArea, BoxOfNearlyTheWholeEarthTheOtherWayRound) {
  NavDatabase db;
  db.AddNav(Make<FixRecord>("f.FAR", Deg(5, -100)), false);
  // The range runs from 10 to 370, which covers all 360 buckets, so this fix is in a bucket that
  // is walked. Only the comparison of its longitude with the box keeps it out.
  db.AddNav(Make<FixRecord>("f.GAP", Deg(5, 10)), false);  // in the degree left out
  KeyCollector visitor;
  db.SearchArea({10.5, 9.5, 0, 10}, visitor, nullptr, false, 0);
  EXPECT_EQ(visitor.keys, (std::vector<std::string>{"f.FAR"}));
}

TEST(NavDatabaseObstacles, LatitudeBoundsBucketsAndStop) {
  NavDatabase db;
  // The third field is the top that VisitObstacle collects, and the different values identify the
  // obstacles in the results.
  auto add = [&db](double lat, double lon, int top) {
    db.AddNavIndexed(ObstacleRecord{0, Deg(lat, lon), top, 0});
  };
  add(40.5, -73.25, 1550);
  add(40.1, -73.9, 100);
  add(41.5, -73.5, 200);  // north of the box
  add(39.5, -73.5, 300);  // south of the box
  add(40.5, -70.5, 400);  // bucket outside the range
  KeyCollector visitor;
  // The corners are north-west first, then south-east. Both hits lie in the bucket of degree -74,
  // so the one at latitude 40.1 comes before the one at 40.5 although it was added later.
  db.EnumerateObstacles(Deg(41, -74), Deg(40, -73), visitor, nullptr);
  EXPECT_EQ(visitor.tops, (std::vector<int>{100, 1550}));

  KeyCollector stopper;
  stopper.stopAfter = 1;
  EXPECT_EQ(db.EnumerateObstacles(Deg(41, -74), Deg(40, -73), stopper, nullptr), 7);
  EXPECT_EQ(stopper.tops.size(), 1u);
  KeyCollector none;
  // A default GeoPoint as a corner gives no area at all: the result is 0 and nothing is visited.
  EXPECT_EQ(db.EnumerateObstacles(GeoPoint(), Deg(40, -73), none, nullptr), 0);
  EXPECT_TRUE(none.tops.empty());

  NavDatabase dateLine;
  dateLine.AddNavIndexed(ObstacleRecord{0, Deg(10, 179.7), 1, 0});
  dateLine.AddNavIndexed(ObstacleRecord{0, Deg(10, -179.7), 2, 0});
  KeyCollector across;
  // The west corner has the larger longitude here, so the walk goes through bucket 359 and then
  // bucket 0.
  dateLine.EnumerateObstacles(Deg(11, 179.5), Deg(9, -179.5), across, nullptr);
  EXPECT_EQ(across.tops, (std::vector<int>{1, 2}));
}

TEST(NavDatabaseDetails, StoredByIdReplacedAndCopiedOut) {
  NavDatabase db;
  EXPECT_EQ(db.FindAirportDetails("SG_XYZ", false), nullptr);
  auto details = std::make_unique<AirportDetails>();
  details->ident = "XYZ";
  details->airportId = "SG_XYZ";
  details->runways.resize(1);
  details->frequencies.push_back(FrequencyRecord{27, "", 118.3});
  db.AddAirportDetails(std::move(details));
  auto replacement = std::make_unique<AirportDetails>();
  replacement->ident = "XYZ";
  replacement->airportId = "SG_XYZ";
  replacement->runways.resize(2);
  replacement->frequencies.push_back(FrequencyRecord{27, "", 118.7});
  // The same airport id replaces the whole entry. Merged entries would show three runways and two
  // frequencies instead of two and one.
  db.AddAirportDetails(std::move(replacement));

  auto found = db.FindAirportDetails("SG_XYZ", true);  // text details keep their frequencies
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->runways.size(), 2u);
  ASSERT_EQ(found->frequencies.size(), 1u);
  EXPECT_DOUBLE_EQ(found->frequencies[0].freq1, 118.7);
  // The caller owns what it gets, so clearing this copy must leave the stored details with both
  // runways.
  found->runways.clear();
  EXPECT_EQ(db.FindAirportDetails("SG_XYZ", false)->runways.size(), 2u);
}

TEST(NavDatabaseDefaults, LetterAndFallbackPositionWithoutBinaryFiles) {
  NavDatabase db;
  EXPECT_EQ(db.GetIcaoLetter(), 'K');
  // Both start at zero, so the expected values can only have come from the call.
  double lat = 0, lon = 0;
  db.GetDefaultPosition(lat, lon);
  EXPECT_DOUBLE_EQ(lat, 40.875278);
  EXPECT_DOUBLE_EQ(lon, -74.281386);
}

TEST(NavDatabasePublished, AirportFreqTextUsesThePublishedDatabasesDetails) {
  NavDatabase db;
  auto details = std::make_unique<AirportDetails>();
  details->airportId = "SG_XYZ";
  details->frequencies.push_back(FrequencyRecord{29, "", 122.9});
  db.AddAirportDetails(std::move(details));
  AirportRecord airport;
  airport.airportId = "SG_XYZ";
  airport.elevation = 500;
  // GetFreqText finds the details through the published database by airport id. Type 29 is CTAF,
  // and its presence puts the two spaces in front of the elevation.
  NavDatabase::Publish(&db);
  EXPECT_EQ(airport.GetFreqText(), "  500msl");
  // The published database is a local of this test, so it must be withdrawn before the test ends;
  // otherwise later texts could reach a destroyed object.
  NavDatabase::Publish(nullptr);
  EXPECT_EQ(airport.GetFreqText(), "500msl");
}

}  // namespace
}  // namespace kestra
