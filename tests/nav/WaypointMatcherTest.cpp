/*
 * Runs small exchange plans through WaypointMatcher against a few records held in memory and
 * checks what each waypoint becomes: a known record, a new user fix or nothing. The fixture owns
 * the records and gives the matcher callbacks in place of the database and the pilot's fixes; the
 * matches that come back also feed PlanTextOf and ImportListText. A key is a kind letter, a dot
 * and the identifier, as in v.CMK, with f.U. in front of the user fixes the matcher names. The
 * last test needs no records and checks only how a fix name is formed.
 */
#include "nav/WaypointMatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }
// DestinationPoint works in radians for the distance as well as the course, so 0.6 nm goes in as
// the arc 0.6 / kNmPerRad.
GeoPoint Offset(const GeoPoint& from, double nm, double courseDeg) {
  return DestinationPoint(from.lat, from.lon, nm / kNmPerRad, courseDeg * kRadPerDeg);
}

const GeoPoint kHpn = Deg(41.0670, -73.7076);
const GeoPoint kCmk = Deg(41.2800, -73.5811);
const GeoPoint kHome = Deg(41.2000, -73.9000);

// A database of a few records, some identifiers twice, and the pilot's own fixes beside it.
class WaypointMatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Add<AirportRecord>("a.HPN", kHpn, "WESTCHESTER COUNTY");
    Add<VorRecord>("v.CMK", kCmk, "CARMEL");
    Add<VorRecord>("v.CMK", Deg(35.0, -100.0), "OTHER CARMEL");
    Add<NdbRecord>("n.ABC", Deg(41.5, -73.0), "ALPHA");
    Add<FixRecord>("f.ABC", Deg(40.0, -75.0), "");
    Add<FixRecord>("f.U.HOME", kHome, "");
    own.insert("f.U.HOME");
    Add<FixRecord>("f.F-3", Deg(41.3, -73.3), "");
    own.insert("f.F-3");
  }
  template <class Record>
  void Add(const std::string& key, const GeoPoint& p, const std::string& name) {
    auto r = std::make_unique<Record>();
    r->SetKey(key);
    r->position = p;
    if (!name.empty()) r->SetName(name);
    records.emplace(key, std::move(r));
  }
  MatchSources Sources() {
    MatchSources s;
    // Of several records under one key the nearest to the given point wins. Without a valid point
    // each record replaces the one before it, so the last one added is returned: for v.CMK that is
    // OTHER CARMEL.
    s.find = [this](std::string_view key, const GeoPoint& near) -> const NavRecord* {
      const NavRecord* best = nullptr;
      auto [from, to] = records.equal_range(std::string(key));
      for (auto it = from; it != to; ++it)
        if (!best || !near.IsValid() || DistanceNm(it->second->position, near) < DistanceNm(best->position, near))
          best = it->second.get();
      // The binary database hands out one result per thread, replaced by the next look-up.
      result = best ? best->Clone() : nullptr;
      // The pointer dies with the next call, because result is then overwritten. The matcher has
      // to copy a record it wants to keep past another look-up, and this fixture would expose it
      // if it did not.
      return result.get();
    };
    // Only keys listed in own count, so a database fix at the same place is not taken for the
    // pilot's. The pointer leads into records itself and outlives later calls, unlike the one from
    // find.
    s.ownFixAt = [this](const GeoPoint& p) -> const NavRecord* {
      for (const auto& [key, r] : records)
        if (own.count(key) && SamePlace(r->position, p)) return r.get();
      return nullptr;
    };
    s.isOwnFix = [this](std::string_view key) { return own.count(std::string(key)) > 0; };
    // Gives the same answer as isOwnFix: a name is taken just when the pilot has a fix of that
    // key. That is why HOME at another place has to become HOME-2.
    s.userFixTaken = [this](std::string_view key) { return own.count(std::string(key)) > 0; };
    // Lets KHPN find the airport stored as a.HPN.
    s.icaoLetter = 'K';
    return s;
  }
  static ExchangeWaypoint W(std::string ident, WaypointKind kind, GeoPoint p, int altitude = kNoAltitude) {
    ExchangeWaypoint w;
    w.ident = std::move(ident);
    w.kind = kind;
    w.position = p;
    w.altitudeFt = altitude;
    return w;
  }
  // Builds a new matcher for each plan, so names given to new fixes in one call are free again in
  // the next.
  std::vector<WaypointMatch> Match(std::vector<ExchangeWaypoint> waypoints) {
    ExchangePlan plan;
    plan.waypoints = std::move(waypoints);
    return WaypointMatcher(Sources()).Match(plan);
  }

  // A multimap, because v.CMK is in here twice at places far apart.
  std::multimap<std::string, std::unique_ptr<NavRecord>> records;
  std::set<std::string> own;
  std::unique_ptr<NavRecord> result;
};

using Outcome = WaypointMatch::Outcome;

// One waypoint of a file each: what it becomes and how the pilot is told.
TEST_F(WaypointMatcherTest, MatchesByIdentifierKindAndDistance) {
  struct Case {
    const char* what;
    ExchangeWaypoint waypoint;
    Outcome outcome;
    const char* key;   // the record's, or the new user fix's
    const char* text;  // part of its line
  };
  // The distances are chosen around the matching limit: 0.6 nm still matches, 3.2 nm does not. For
  // ABC, 0.005 degrees of longitude at latitude 41.5 is about 0.2 nm, near enough to accept the
  // NDB although the file says VOR. The second HOME lies more than 100 nm from the pilot's, so it
  // may not be merged with it.
  const Case cases[] = {
      {"a typed VOR within a mile", W("CMK", WaypointKind::kVor, Offset(kCmk, 0.6, 90)), Outcome::kMatched, "v.CMK",
       "CMK: VOR CARMEL"},
      {"an airport by its ICAO identifier, stored without the letter", W("KHPN", WaypointKind::kAirport, kHpn),
       Outcome::kMatched, "a.HPN", "KHPN: airport WESTCHESTER COUNTY"},
      {"no kind: the nearest record of the identifier", W("ABC", WaypointKind::kUnknown, Deg(41.5, -73.0)),
       Outcome::kMatched, "n.ABC", "NDB ALPHA"},
      {"the wrong kind, but the identifier within a mile", W("ABC", WaypointKind::kVor, Deg(41.5, -73.005)),
       Outcome::kMatched, "n.ABC", "(the file says VOR)"},
      {"the record lies too far", W("CMK", WaypointKind::kVor, Offset(kCmk, 3.2, 0)), Outcome::kNewUserFix,
       "f.U.CMK", "CMK: the VOR of that name lies 3.2 nm from the file's position; made the user fix CMK"},
      {"an unknown identifier", W("Lake Mahopac", WaypointKind::kUnknown, Deg(41.37, -73.73)), Outcome::kNewUserFix,
       "f.U.LAKEMAHOP", "not in the database; made the user fix LAKEMAHOP at the file's position"},
      {"a user waypoint named like one of the pilot's", W("HOME", WaypointKind::kUser, Offset(kHome, 0.2, 45)),
       Outcome::kMatched, "f.U.HOME", "HOME: your user fix HOME"},
      {"the pilot's fix at that very place, under another name", W("F3", WaypointKind::kUser, Deg(41.3, -73.3)),
       Outcome::kMatched, "f.F-3", "F3: the plan's own fix F-3"},
      {"a user waypoint named like a fix of the pilot's elsewhere", W("HOME", WaypointKind::kUser, Deg(40, -72)),
       Outcome::kNewUserFix, "f.U.HOME-2", "made the user fix HOME-2"},
      {"no position, known identifier", W("CMK", WaypointKind::kVor, GeoPoint()), Outcome::kMatched, "v.CMK",
       "(the file gives no position)"},
      {"no position, unknown identifier", W("ZZZ", WaypointKind::kFix, GeoPoint()), Outcome::kLeftOut, "",
       "ZZZ: left out: the file gives no position and the database does not know it"},
  };
  for (const Case& c : cases) {
    // One plan per case, so that a fix made in one case cannot take a name or a place in another.
    std::vector<WaypointMatch> m = Match({c.waypoint});
    // A waypoint that is left out still yields an entry, which explains the size of 1 even for
    // ZZZ. The assertion also guards the m[0] below.
    ASSERT_EQ(m.size(), 1u) << c.what;
    EXPECT_EQ(m[0].outcome, c.outcome) << c.what;
    EXPECT_EQ(m[0].key, c.key) << c.what;
    EXPECT_NE(m[0].text.find(c.text), std::string::npos) << c.what << ": " << m[0].text;
  }
}

TEST_F(WaypointMatcherTest, KeepsTheRecordTheFileMeantAmongSeveralOfOneIdentifier) {
  // The position is exactly that of the second v.CMK record, so the test fails if the matcher
  // looks up the identifier without passing on the file's position.
  std::vector<WaypointMatch> m = Match({W("CMK", WaypointKind::kVor, Deg(35.0, -100.0))});
  ASSERT_EQ(m[0].outcome, Outcome::kMatched);
  ASSERT_TRUE(m[0].record);
  EXPECT_TRUE(SamePlace(m[0].record->position, Deg(35.0, -100.0)));
  EXPECT_NE(m[0].text.find("OTHER CARMEL"), std::string::npos);
}

TEST_F(WaypointMatcherTest, NewFixesAreNamedOnceAndVisitedAgain) {
  // The two places are more than 20 nm apart, so one name has to serve two fixes. LAKE is not
  // among the pilot's own fixes; the suffix -2 can only come from names already given within this
  // plan.
  const GeoPoint lake = Deg(41.37, -73.73), pond = Deg(41.0, -73.2);
  std::vector<WaypointMatch> m = Match({W("LAKE", WaypointKind::kUser, lake), W("LAKE", WaypointKind::kUser, pond),
                                        W("LAKE", WaypointKind::kUser, lake)});
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].key, "f.U.LAKE");
  EXPECT_FALSE(m[0].sameFixAsBefore);
  EXPECT_EQ(m[1].key, "f.U.LAKE-2") << "another place, another fix";
  EXPECT_EQ(m[2].key, "f.U.LAKE");
  EXPECT_TRUE(m[2].sameFixAsBefore) << "back at the first place: the same fix, made once";
  EXPECT_NE(m[2].text.find("the user fix LAKE again"), std::string::npos) << m[2].text;
}

TEST_F(WaypointMatcherTest, PlanTextCarriesAltitudesAndTheOwnFixesPositions) {
  std::vector<WaypointMatch> m = Match({W("KHPN", WaypointKind::kAirport, kHpn),
                                        W("CMK", WaypointKind::kVor, kCmk, 4500),
                                        W("LAKE", WaypointKind::kUser, Deg(41.5, -73.75), 3550),
                                        W("ZZZ", WaypointKind::kFix, GeoPoint())});
  // Altitudes are written in hundreds of feet: 4500 becomes @45 and 3550 becomes @35.5. KHPN has
  // no altitude and so no @ part, the new fix alone carries its position, and the waypoint left
  // out gets no line.
  EXPECT_EQ(PlanTextOf(m),
            "a.HPN\r\n"
            "v.CMK@45\r\n"
            "f.U.LAKE@35.5 41.500000 -73.750000\r\n");
  ExchangePlan plan;
  plan.name = "KHPN TO ZZZ";
  plan.notes = {"Left out: the departure procedure X."};
  const std::string list = ImportListText("trip.gpx", plan, m);
  // The counts must add up: 2 found, 1 new and 1 left out make the 4 waypoints. The cut is made at
  // the line feed, so a carriage return before it would fail the comparison.
  EXPECT_EQ(list.substr(0, list.find('\n')),
            "trip.gpx (KHPN TO ZZZ): 4 waypoints, 2 found in your data, 1 new user fix, 1 left out.");
  EXPECT_NE(list.find("CMK: VOR CARMEL, 4500 ft"), std::string::npos) << list;
  EXPECT_NE(list.find("\nLeft out: the departure procedure X."), std::string::npos) << list;
}

TEST(WaypointMatcherNames, UserFixNamesFitAKey) {
  // Each inner pair is the identifier and a second text used when the first yields no name. Lake
  // Mahopac turn is put in capitals, loses its blanks and is cut to nine characters, LAKEMAHOP. A
  // leading u. is dropped and a hyphen inside F-3 stays. An identifier made of coordinates counts
  // as no name, so Bridge is used, or WPT when the second text yields nothing either.
  const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
      {{"LAKE1", ""}, "LAKE1"},
      {{"Lake Mahopac turn", ""}, "LAKEMAHOP"},
      {{"u.home", ""}, "HOME"},
      {{"+45.578_-122.500", ""}, "WPT"},
      {{"+45.578_-122.500", "Bridge"}, "BRIDGE"},
      {{"F-3", ""}, "F-3"},
      {{"", "Reservoir"}, "RESERVOIR"},
      {{"", ""}, "WPT"},
      {{"@@@", ";;"}, "WPT"},
  };
  for (const auto& [in, expected] : cases)
    EXPECT_EQ(WaypointMatcher::UserFixNameFor(in.first, in.second), expected) << in.first << "/" << in.second;
}

}  // namespace
}  // namespace kestra
