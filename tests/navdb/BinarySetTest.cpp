// Look-ups of the binary database set over files written by the project's writer.
#include "navdb/BinaryDatabaseSet.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "Ng2Fixture.h"
#include "navdb/BinaryDatabaseFile.h"
#include "navdb/CurrencyStatus.h"
#include "navdb/NavDatabase.h"
#include "platform/Event.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::Deg;

// Keeps what a search hands to its visitor. Records are cloned, so the kept ones do not depend on
// how long the search keeps its own.
class Collector : public AreaVisitor {
 public:
  int Visit(const NavRecord& record, void*) override {
    keys.push_back(record.GetKey());
    status.push_back(record.statusByte);
    kept.push_back(record.Clone());
    // Becomes 1 once the limit is reached, which ends the search and is also what SearchArea
    // returns.
    return stopAfter && keys.size() >= stopAfter;
  }
  int VisitObstacle(const ObstacleRecord& o, void*) override {
    obstacles.push_back(o);
    return 1;  // ignored by the binary part
  }
  std::vector<std::string> keys;
  std::vector<int> status;
  std::vector<std::unique_ptr<NavRecord>> kept;
  std::vector<ObstacleRecord> obstacles;
  // Zero means no limit.
  size_t stopAfter = 0;
};

class BinarySet : public ::testing::Test {
 protected:
  // Uses EXPECT because ASSERT needs a function returning void. A test that adds a second file
  // must give it a name, or it would overwrite the a.ng2 already in the set.
  std::string Add(const NavDbWriter& writer, const std::string& name = "a.ng2") {
    std::string path = dir.Write(name, writer.Build());
    EXPECT_EQ(set.AddFile(path), "");
    return path;
  }
  // Dated today so that the records count as current on whatever day the tests run.
  NavDbWriter Current() {
    NavDbWriter w;
    w.header.date = test::Today();
    return w;
  }
  // Declared before the set and so destroyed after it: the set lets go of its files while the
  // folder still exists.
  test::TempFolder dir;
  BinaryDatabaseSet set;
};

TEST_F(BinarySet, RecordsComeBackWithEveryField) {
  NavDbWriter w = Current();
  AirportRecord jfk = test::Airport("KJFK", Deg(40.639751, -73.778925), "JOHN F KENNEDY INTL", "04508.*A");
  jfk.elevation = 13;
  jfk.magVar = 13.0f;
  jfk.flags = 0x105;
  jfk.info = "Remarks here.";
  w.AddAirport(jfk);
  w.AddNavaid(test::Vor("CRI", Deg(40.612, -73.824), 112.3f, "CANARSIE"));
  w.AddNavaid(test::Ndb("BO", Deg(42.1, -71.0), 375.0f, "BOSTON"));
  w.AddNavaid(test::Fix("MERIT", Deg(41.38, -73.13)));
  Add(w);

  // The cast yields null both for a missing record and for one of the wrong kind, so the assertion
  // below covers the two cases at once.
  auto* a = dynamic_cast<const AirportRecord*>(set.FindNav("a.KJFK"));
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->GetName(), "JOHN F KENNEDY INTL");
  // 1e-9 radians is about 6 mm on the ground.
  EXPECT_NEAR(a->position.lat, 40.639751 * kRadPerDeg, 1e-9);
  EXPECT_NEAR(a->position.lon, -73.778925 * kRadPerDeg, 1e-9);
  EXPECT_EQ(a->airportId, "04508.*A");
  EXPECT_EQ(a->elevation, 13);
  EXPECT_FLOAT_EQ(a->magVar, 13.0f);
  EXPECT_EQ(a->flags, 0x105u);
  EXPECT_EQ(a->info, "Remarks here.");
  EXPECT_EQ(a->sourceLetter, 'K');
  EXPECT_EQ(a->statusByte, 0);

  // From here on the pointer a must not be used, because this look-up replaces the record behind
  // it. The checks of one record therefore all stand before the next search.
  auto* v = dynamic_cast<const VorRecord*>(set.FindNav("v.CRI"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetFreqText(), "112.3");
  EXPECT_EQ(v->usage, kUsageHigh);
  EXPECT_STREQ(v->GetName(), "CANARSIE");
  auto* n = dynamic_cast<const NdbRecord*>(set.FindNav("n.BO"));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->GetFreqText(), "375");
  auto* f = dynamic_cast<const FixRecord*>(set.FindNav("f.MERIT"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->usage, kUsageLow);
  // No name was given for this fix, and its identifier serves as one.
  EXPECT_STREQ(f->GetName(), "MERIT");

  EXPECT_EQ(set.FindNav("v.BO"), nullptr);  // an NDB is not a VOR
  EXPECT_EQ(set.FindNav("n.CRI"), nullptr);
  EXPECT_EQ(set.FindNav("a.NONE"), nullptr);
  // Airway keys are not found by FindNav; routes come from FindAirwayRoutes.
  EXPECT_EQ(set.FindNav("r.V23"), nullptr);
  EXPECT_EQ(set.FindNav(""), nullptr);
  EXPECT_EQ(set.GetLetter(), 'K');
}

TEST_F(BinarySet, AnUnknownVariationStaysUnknown) {
  // An airport without a variation must not come back as a real 0 degrees.
  NavDbWriter w = Current();
  w.AddAirport(test::Airport("KNOV", Deg(41, -73), "NO VARIATION"));
  AirportRecord zero = test::Airport("KZER", Deg(42, -73), "ZERO VARIATION");
  // Set to a real zero, to be told apart from the airport above whose variation was left alone.
  zero.magVar = 0.0f;
  w.AddAirport(zero);
  Add(w);
  // Each find's record lasts only until this thread's next find.
  auto* unknown = dynamic_cast<const AirportRecord*>(set.FindNav("a.KNOV"));
  ASSERT_NE(unknown, nullptr);
  // The field is a float, so the constant is narrowed the same way. Otherwise a value that float
  // cannot hold exactly would compare unequal.
  EXPECT_EQ(unknown->magVar, static_cast<float>(kNoAngle));
  auto* known = dynamic_cast<const AirportRecord*>(set.FindNav("a.KZER"));
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->magVar, 0.0f);
}

TEST_F(BinarySet, EqualIdentifiersFirstOrNearest) {
  NavDbWriter w = Current();
  AirportRecord first = test::Airport("DUP", Deg(10, 10), "FIRST");
  AirportRecord second = test::Airport("DUP", Deg(20, 20), "SECOND");
  AirportRecord third = test::Airport("DUP", Deg(30, 30), "THIRD");
  w.AddAirport(first);
  w.AddAirport(second);
  w.AddAirport(third);
  Add(w);
  // Without a reference point the order of writing decides.
  EXPECT_STREQ(set.FindNav("a.DUP")->GetName(), "FIRST");
  EXPECT_STREQ(set.FindNav("a.DUP", Deg(21, 21))->GetName(), "SECOND");
  // The point 29, 31 is about a degree from THIRD and some ten degrees from SECOND, so taking the
  // first or simply the last match is not enough for this and the line above together.
  EXPECT_STREQ(set.FindNav("a.DUP", Deg(29, 31))->GetName(), "THIRD");
  EXPECT_STREQ(set.FindNav("DUP", Deg(29, 31))->GetName(), "THIRD");

  // Across files the nearest wins too.
  NavDbWriter other = Current();
  other.AddAirport(test::Airport("DUP", Deg(-30, -30), "SOUTH"));
  Add(other, "b.ng2");
  // Adding a second file does not change the answer without a reference: the file added first
  // still wins.
  EXPECT_STREQ(set.FindNav("a.DUP")->GetName(), "FIRST");
  EXPECT_STREQ(set.FindNav("a.DUP", Deg(-29, -29))->GetName(), "SOUTH");
}

TEST_F(BinarySet, BareIdentifierPrefersNavaidUnlessAnAirportIsFarCloser) {
  NavDbWriter w = Current();
  GeoPoint ref = Deg(40, -74);
  // 1 degree of latitude is 60 nm.
  w.AddNavaid(test::Vor("ABC", Deg(40 + 10.0 / 60, -74), 113.0f));
  // At 5 nm this airport is nearer than the VOR at 10 nm, but not by enough to be chosen for the
  // bare identifier. For FAR below, 5 nm against 60 nm is enough.
  w.AddAirport(test::Airport("ABC", Deg(40 + 5.0 / 60, -74), "NEAR"));
  w.AddNavaid(test::Vor("FAR", Deg(41, -74), 113.0f));          // 60 nm
  w.AddAirport(test::Airport("FAR", Deg(40 + 5.0 / 60, -74), "CLOSE"));  // 5 nm
  w.AddNavaid(test::Vor("WPX", Deg(40 + 10.0 / 60, -74), 113.0f));
  // Only 1 nm closer than the VOR of that name. A fix gets no such handicap as an airport does and
  // wins by any margin.
  w.AddNavaid(test::Fix("WPX", Deg(40 + 9.0 / 60, -74)));
  Add(w);
  EXPECT_STREQ(set.FindNav("ABC", ref)->GetKey(), "v.ABC");
  EXPECT_STREQ(set.FindNav("FAR", ref)->GetKey(), "a.FAR");
  EXPECT_STREQ(set.FindNav("WPX", ref)->GetKey(), "f.WPX");  // a fix only needs to be closer
  EXPECT_STREQ(set.FindNav("WPX")->GetKey(), "v.WPX");       // no reference: navaid first
  EXPECT_STREQ(set.FindNav("FAR")->GetKey(), "v.FAR");
}

TEST_F(BinarySet, LetterRuleFindsAirportsWithAndWithoutThePrefixLetter) {
  NavDbWriter w = Current();
  w.AddAirport(test::Airport("XYZ", Deg(40, -74), "SHORT"));
  w.AddAirport(test::Airport("KABC", Deg(41, -74), "LONG"));
  // The last argument puts the airport into the second airport table, so the letter rule is tried
  // on both tables.
  w.AddAirport(test::Airport("K12", Deg(42, -74), "KEEPS K"), nullptr, true);  // second table
  Add(w);
  // The leading K is dropped to find XYZ; in the next line it is added to find KABC.
  EXPECT_STREQ(set.FindNav("a.KXYZ")->GetName(), "SHORT");
  EXPECT_STREQ(set.FindNav("a.ABC")->GetName(), "LONG");
  EXPECT_STREQ(set.FindNav("a.K12")->GetName(), "KEEPS K");
  EXPECT_STREQ(set.FindNav("a.12")->GetName(), "KEEPS K");  // "K" put in front
  EXPECT_STREQ(set.FindNav("a.KK12")->GetName(), "KEEPS K");  // four characters: "K" dropped
  // Q is not the letter of this file, so it is not dropped and K12 stays out of reach.
  EXPECT_EQ(set.FindNav("a.Q12"), nullptr);
}

TEST_F(BinarySet, ResultsStayValidUntilTheSameThreadsNextLookup) {
  NavDbWriter w = Current();
  w.AddNavaid(test::Fix("ONE", Deg(1, 1)));
  w.AddNavaid(test::Fix("TWO", Deg(2, 2)));
  Add(w);
  const NavRecord* one = set.FindNav("f.ONE");
  const NavRecord* fromOther = nullptr;
  // The other thread has ended when join returns, and its result may have gone with it. So
  // fromOther is only compared with null below and never read, whereas one belongs to this thread
  // and must still be intact.
  std::thread([&] { fromOther = set.FindNav("f.TWO"); }).join();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(fromOther, nullptr);
  EXPECT_STREQ(one->GetKey(), "f.ONE");  // another thread's look-up does not free it
}

TEST_F(BinarySet, LookupsRunWhileTheLoadingThreadAddsFiles) {
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) {
    NavDbWriter w = Current();
    // The fixes run north from latitude 10 and the airports east from longitude 20, which keeps
    // them all inside the box searched below.
    w.AddNavaid(test::Fix("F" + std::to_string(i), Deg(10 + i * 0.1, 20.5)));
    w.AddAirport(test::Airport("AP" + std::to_string(i), Deg(10.5, 20 + i * 0.1), "X"));
    paths.push_back(dir.Write("f" + std::to_string(i) + ".ng2", w.Build()));
  }
  // Loaded before the threads start, so that F0 and AP0 must be found by each look-up no matter
  // how far the loader has come.
  ASSERT_EQ(set.AddFile(paths[0]), "");
  std::thread loader([&] {
    for (size_t i = 1; i < paths.size(); ++i) EXPECT_EQ(set.AddFile(paths[i]), "");
  });
  std::thread reader([&] {
    for (int round = 0; round < 200; ++round) {
      Collector visitor;
      // The box is given as west, east, south, north. Two records is the least that can be seen,
      // from the first file alone; how many more appear depends on timing.
      set.SearchArea({20, 21, 10, 11}, visitor, nullptr, true, 0);
      EXPECT_GE(visitor.keys.size(), 2u);
      EXPECT_NE(set.FindNav("f.F0"), nullptr);
    }
  });
  for (int round = 0; round < 200; ++round) ASSERT_NE(set.FindNav("a.AP0"), nullptr);
  // Both threads must be done before the final counts, which then are exact: six files with a fix
  // and an airport each make 12 records.
  loader.join();
  reader.join();
  EXPECT_EQ(set.FileCount(), paths.size());
  Collector all;
  set.SearchArea({20, 21, 10, 11}, all, nullptr, false, 0);
  EXPECT_EQ(all.keys.size(), 12u);
}

TEST_F(BinarySet, AirportDetailsFromRunwayRwy2AndComm) {
  NavDbWriter w = Current();
  AirportDetails details;
  RunwayRecord r;
  r.highEndIdent = "31L";
  r.lowEndIdent = "13R";
  r.highEndPos = Deg(40.6578123456, -73.7706543219);
  r.lowEndPos = Deg(40.62, -73.79);
  // A width above 255 would come back wrong if it were cut to a byte.
  r.width = 300;  // more than one byte
  r.length = 14511;
  r.surface = 1;
  r.highEndHeading = 314.5;
  r.lowEndHeading = 134.5;
  r.highEndElev = 12;
  r.lowEndLights = {5, 50, 0, 0};
  r.highEndLights = {1, 2, 3, 4};
  r.info = "Grooved.";
  r.flags = 0x205;
  // Has an identifier for one end and nothing else, to show that positions and headings not known
  // stay unknown and do not turn into zeros.
  RunwayRecord unknown;
  unknown.highEndIdent = "4";
  details.runways = {r, unknown};
  // After the two frequencies come the flags that tell whether each is in kHz; here they differ,
  // so swapping them would be noticed.
  details.frequencies = {FrequencyRecord{27, "KENNEDY TOWER", 119.1, 123.9, false, true},
                         FrequencyRecord{13, "", 121.9}};
  w.AddAirport(test::Airport("KJFK", Deg(40.64, -73.78), "KENNEDY", "JFK-ID"), &details);
  AirportDetails seaplane;
  seaplane.runways.resize(1);
  seaplane.runways[0].highEndIdent = "W";
  // Stored in the second table, yet its details are found by airport id in the same way.
  w.AddAirport(test::Airport("SEA2", Deg(40, -70), "SEA", "SEA-ID"), &seaplane, true);
  Add(w);

  auto got = set.FindAirportDetails("JFK-ID", false);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->airportId, "JFK-ID");
  ASSERT_EQ(got->runways.size(), 2u);
  const RunwayRecord& g = got->runways[0];
  EXPECT_EQ(g.highEndIdent, "31L");
  EXPECT_EQ(g.lowEndIdent, "13R");
  // A thousand times tighter than the 1e-9 used for an airport's own position, so runway ends must
  // be stored with more digits than that check would demand.
  EXPECT_NEAR(g.highEndPos.lat, r.highEndPos.lat, 1e-12);
  EXPECT_NEAR(g.highEndPos.lon, r.highEndPos.lon, 1e-12);
  EXPECT_EQ(g.width, 300);
  EXPECT_EQ(g.length, 14511);
  EXPECT_EQ(g.surface, 1);
  EXPECT_NEAR(g.highEndHeading, 314.5, 1e-9);
  EXPECT_NEAR(g.lowEndHeading, 134.5, 1e-9);
  EXPECT_EQ(g.highEndElev, 12);
  // Never set above, so it must read as unknown and not as sea level.
  EXPECT_EQ(g.lowEndElev, kNoAltitude);
  EXPECT_EQ(g.lowEndLights, r.lowEndLights);
  EXPECT_EQ(g.highEndLights, r.highEndLights);
  EXPECT_EQ(g.info, "Grooved.");
  EXPECT_EQ(g.flags, 0x205u);
  const RunwayRecord& u = got->runways[1];
  EXPECT_FALSE(u.highEndPos.IsValid());
  EXPECT_EQ(u.highEndHeading, kNoAngle);
  EXPECT_EQ(u.lowEndHeading, kNoAngle);
  ASSERT_EQ(got->frequencies.size(), 2u);
  EXPECT_EQ(got->frequencies[0].type, 27);
  EXPECT_EQ(got->frequencies[0].name, "KENNEDY TOWER");
  EXPECT_NEAR(got->frequencies[0].freq1, 119.1, 1e-9);
  EXPECT_NEAR(got->frequencies[0].freq2, 123.9, 1e-9);
  EXPECT_FALSE(got->frequencies[0].freq1InKhz);
  EXPECT_TRUE(got->frequencies[0].freq2InKhz);

  // With the second argument true the runways are wanted alone and the frequencies stay empty.
  EXPECT_TRUE(set.FindAirportDetails("JFK-ID", true)->frequencies.empty());
  auto second = set.FindAirportDetails("SEA-ID", false);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->runways.size(), 1u);
  EXPECT_EQ(set.FindAirportDetails("NONE", false), nullptr);
  EXPECT_EQ(set.FindAirportDetails("", false), nullptr);
}

TEST_F(BinarySet, AreaSearchWalksTilesKindsAndTheDateLine) {
  NavDbWriter w;
  w.header.date = 20000101;  // expired: records carry the status
  w.AddAirport(test::Airport("APT", Deg(10.5, 20.5), "A"));
  w.AddAirport(test::Airport("AP2", Deg(10.6, 20.5), "B"), nullptr, true);
  w.AddNavaid(test::Vor("VOR", Deg(10.5, 20.6), 110.0f));
  // Lies in the next tile to the east, while FIX lies in the next one to the north.
  w.AddNavaid(test::Ndb("NDB", Deg(10.5, 21.6), 300.0f));
  w.AddNavaid(test::Fix("FIX", Deg(11.5, 20.7)));
  w.AddNavaid(test::Fix("OUT", Deg(10.5, 20.95)));
  w.AddNavaid(test::Fix("EAST", Deg(5, 179.8)));
  w.AddNavaid(test::Fix("WEST", Deg(5, -179.8)));
  Add(w);

  // The expected order is that of the walk, not of writing: tiles go south to north and then east,
  // so FIX at latitude 11 comes before NDB at longitude 21. Within a tile come navaids, airports,
  // the second airport table and fixes. Kind 1 selects airports, 2 navaids, 4 fixes and 0
  // everything. OUT at 20.95 shares a tile with VOR but falls outside an east edge of 20.9, so
  // records are tested one by one. A west edge greater than the east edge means that the box
  // crosses the date line.
  struct Case {
    AreaBox box;
    int kind;
    std::vector<std::string> keys;
  } cases[] = {
      {{20.2, 21.9, 10.0, 12.0}, 0, {"v.VOR", "a.APT", "p", "f.OUT", "f.FIX", "n.NDB"}},
      {{20.2, 21.9, 10.0, 12.0}, 1, {"a.APT", "p"}},
      {{20.2, 21.9, 10.0, 12.0}, 2, {"v.VOR", "n.NDB"}},
      {{20.2, 21.9, 10.0, 12.0}, 4, {"f.OUT", "f.FIX"}},
      {{20.2, 20.9, 10.0, 11.0}, 0, {"v.VOR", "a.APT", "p"}},
      {{179.5, -179.5, 0, 10}, 0, {"f.EAST", "f.WEST"}},
  };
  for (const Case& c : cases) {
    // The flag must make no difference to what the binary files deliver.
    for (bool own : {false, true}) {
      Collector visitor;
      EXPECT_EQ(set.SearchArea(c.box, visitor, nullptr, own, c.kind), 0);
      std::vector<std::string> expected = c.keys;
      // The letter p stands for the airport of the second table and is replaced in the copy only,
      // so the case is unchanged for the second round.
      for (auto& k : expected) if (k == "p") k = "a.AP2";
      EXPECT_EQ(visitor.keys, expected) << c.box.west << " kind " << c.kind;
      for (int s : visitor.status) EXPECT_EQ(s, kStatusExpired);
    }
  }
  Collector stopper;
  stopper.stopAfter = 1;
  // The visitor's non-zero result ends the walk after one record and is passed back to the caller.
  EXPECT_EQ(set.SearchArea({20.2, 21.9, 10.0, 12.0}, stopper, nullptr, false, 0), 1);
  EXPECT_EQ(stopper.keys.size(), 1u);
}

TEST_F(BinarySet, ObstaclesOfTheBoxIncludingAcrossTheDateLine) {
  NavDbWriter w = Current();
  // The top is the sum of the last two values: 1200 + 350 = 1550 ft.
  w.AddObstacle(ObstacleRecord{3, Deg(40.5, -73.25), 1200, 350});
  w.AddObstacle(ObstacleRecord{0, Deg(40.9, -73.9), 10, 20});
  w.AddObstacle(ObstacleRecord{0, Deg(41.5, -73.5), 10, 20});  // north
  w.AddObstacle(ObstacleRecord{0, Deg(40.5, -72.5), 10, 20});  // east
  w.AddObstacle(ObstacleRecord{0, Deg(10, 179.7), 1, 1});
  w.AddObstacle(ObstacleRecord{0, Deg(10, -179.7), 2, 2});
  Add(w);
  Collector visitor;
  // The corners are north-west first, then south-east. The obstacles at 41.5 and at -72.5 each
  // miss the box in one direction only.
  set.EnumerateObstacles(Deg(41, -74), Deg(40, -73), visitor, nullptr);
  ASSERT_EQ(visitor.obstacles.size(), 2u);  // a visitor's result does not stop this part
  EXPECT_EQ(visitor.obstacles[0].TopFt(), 1550);
  EXPECT_EQ(visitor.obstacles[0].flags, 3u);
  // About 6 m on the ground, a wider margin than for airports.
  EXPECT_NEAR(visitor.obstacles[0].position.lat, 40.5 * kRadPerDeg, 1e-6);
  EXPECT_EQ(visitor.obstacles[1].TopFt(), 30);

  Collector across;
  // The western corner has the greater longitude, so the box spans the date line. The part west of
  // the line is delivered first, with tops of 2 and then 4 ft.
  set.EnumerateObstacles(Deg(11, 179.5), Deg(9, -179.5), across, nullptr);
  ASSERT_EQ(across.obstacles.size(), 2u);
  EXPECT_EQ(across.obstacles[0].TopFt(), 2);
  EXPECT_EQ(across.obstacles[1].TopFt(), 4);
}

TEST_F(BinarySet, AirwaysOnlyFromCurrentFiles) {
  NavDbWriter current = Current();
  current.AddAirway("V23", "ABC DEF GHI XYZ");
  // A second row under the same name: both routes are returned, in the order of writing.
  current.AddAirway("V23", "XYZ JKL");
  current.AddAirway("V3", "QQQ");
  Add(current);
  NavDbWriter expired;
  expired.header.date = 20000101;
  // The same airway in an expired file. Its route must not be mixed with the current ones.
  expired.AddAirway("V23", "OLD ROUTE");
  Add(expired, "b.ng2");
  // Filled beforehand to prove that the call empties the vector before adding routes.
  std::vector<std::string> routes = {"stale"};
  set.FindAirwayRoutes("V23", routes);
  EXPECT_EQ(routes, (std::vector<std::string>{"ABC DEF GHI XYZ", "XYZ JKL"}));
  // V2 is only the beginning of V23, and a partial name must not match.
  set.FindAirwayRoutes("V2", routes);
  EXPECT_TRUE(routes.empty());
}

TEST_F(BinarySet, FindByNameNavaidsFirstThenAirportsUpToTheCount) {
  NavDbWriter w = Current();
  w.AddAirport(test::Airport("KBOS", Deg(42.36, -71.0), "BOSTON LOGAN"));
  w.AddAirport(test::Airport("B2", Deg(42.0, -71.0), "BOSTON SECOND"), nullptr, true);
  w.AddNavaid(test::Vor("BOS", Deg(42.36, -70.99), 112.7f, "BOSTON"));
  w.AddNavaid(test::Vor("ACK", Deg(41.28, -70.02), 116.2f, "NANTUCKET"));
  Add(w);
  std::vector<std::unique_ptr<NavRecord>> out;
  set.FindByName("BOST", 10, out);
  std::vector<std::string> keys;
  for (const auto& r : out) keys.push_back(r->GetKey());
  EXPECT_EQ(keys, (std::vector<std::string>{"v.BOS", "a.KBOS", "a.B2"}));
  out.clear();
  // The limit counts over all kinds together, so two results are returned although three would
  // match.
  set.FindByName("BOST", 2, out);
  EXPECT_EQ(out.size(), 2u);
  out.clear();
  set.FindByName("", 10, out);
  EXPECT_TRUE(out.empty());
  // The event is already set when the search starts, so it must give up before it finds anything.
  Event stop(Event::Mode::kManualReset, true);
  set.FindByName("BOST", 10, out, &stop);
  EXPECT_TRUE(out.empty());
}

TEST_F(BinarySet, FindByIdentGivesEveryKindInIdentifierOrder) {
  // Stored in another order than the results are expected in, with the kinds mixed.
  NavDbWriter w = Current();
  w.header.letter = 'K';
  w.AddAirport(test::Airport("KHPN", Deg(41.07, -73.71), "WESTCHESTER CO"));
  w.AddAirport(test::Airport("KHFD", Deg(41.74, -72.65), "HARTFORD BRAINARD"));
  w.AddAirport(test::Airport("H21", Deg(41.0, -73.0), "HELIPORT"), nullptr, true);
  w.AddNavaid(test::Vor("HFD", Deg(41.64, -72.55), 114.9f, "HARTFORD"));
  w.AddNavaid(test::Ndb("HP", Deg(41.1, -73.7), 360.0f, "HARRISON"));
  w.AddNavaid(test::Fix("HAPIE", Deg(41.2, -73.3)));
  w.AddNavaid(test::Vor("CMK", Deg(41.28, -73.58), 116.6f, "CARMEL"));
  Add(w);
  auto keys = [this](std::string_view prefix, size_t max) {
    std::vector<std::unique_ptr<NavRecord>> out;
    set.FindByIdent(prefix, max, out);
    std::vector<std::string> k;
    for (const auto& r : out) k.push_back(r->GetKey());
    return k;
  };
  // The letter rule: "H" is also "KH..." of an airport, "HP" also "KHP...".
  EXPECT_EQ(keys("H", 10), (std::vector<std::string>{"a.H21", "f.HAPIE", "v.HFD", "n.HP", "a.KHFD", "a.KHPN"}));
  // HPN is not stored by itself; KHPN is found because K is put before the prefix. It is still
  // sorted under its full identifier and so comes after HP.
  EXPECT_EQ(keys("HP", 10), (std::vector<std::string>{"n.HP", "a.KHPN"}));
  EXPECT_EQ(keys("HF", 10), (std::vector<std::string>{"v.HFD", "a.KHFD"}));
  EXPECT_EQ(keys("KH", 10), (std::vector<std::string>{"a.KHFD", "a.KHPN"}));
  // The limit keeps the first entries of the sorted list across kinds, not the first ones found in
  // one table.
  EXPECT_EQ(keys("H", 2), (std::vector<std::string>{"a.H21", "f.HAPIE"}));
  EXPECT_TRUE(keys("Q", 10).empty());
  EXPECT_TRUE(keys("", 10).empty());
  // A limit of zero gives an empty list even though H matches six records.
  EXPECT_TRUE(keys("H", 0).empty());
}

TEST_F(BinarySet, ReplacedAirportsAreHiddenFromEveryLookup) {
  NavDbWriter w = Current();
  w.AddAirport(test::Airport("XYZ", Deg(40.5, -73.5), "REPLACED"));
  w.AddAirport(test::Airport("KABC", Deg(40.6, -73.5), "ALSO REPLACED"));
  w.AddAirport(test::Airport("KEEP", Deg(40.7, -73.5), "KEPT"));
  Add(w);
  std::vector<std::string> names;
  // The letter K lets a.ABC hide the airport stored as KABC, and names receives the identifiers as
  // stored. Keys without a stored airport, such as a.NONE and the navaid key v.XYZ, add nothing.
  set.ReplaceAirports({"a.XYZ", "a.ABC", "a.NONE", "v.XYZ"}, 'K', names);
  EXPECT_EQ(names, (std::vector<std::string>{"XYZ", "KABC"}));
  EXPECT_EQ(set.FindNav("a.XYZ"), nullptr);
  EXPECT_EQ(set.FindNav("a.KABC"), nullptr);
  ASSERT_NE(set.FindNav("a.KEEP"), nullptr);
  Collector visitor;
  // The box holds all three airports, so KEEP alone in the result shows that the other two are
  // hidden from this search as well.
  set.SearchArea({-74, -73, 40, 41}, visitor, nullptr, false, 1);
  EXPECT_EQ(visitor.keys, std::vector<std::string>{"a.KEEP"});
  std::vector<std::unique_ptr<NavRecord>> byName;
  set.FindByName("ALSO", 5, byName);
  EXPECT_TRUE(byName.empty());
}

TEST_F(BinarySet, OpenAllReportsEveryFileAndSkipsUnderscoreNames) {
  test::TempFolder docs, program;
  NavDbWriter w;
  w.header.date = test::Today();
  docs.Write("USA_East.ng2", w.Build());
  // A valid file, so only the underscore at the start of its name can keep it out of the count.
  docs.Write("_old.ng2", w.Build());
  NavDbWriter old;
  old.header.date = 20000101;
  docs.Write("Old_Cycle.ng2", old.Build());
  // Starts like a database file but ends after eight bytes.
  program.Write("broken.ng2", "NavDb4.7");
  // Has the name of a file in the first folder apart from capitals, so it is passed over in favour
  // of that one.
  program.Write("usa_east.ng2", "hidden by the documents folder");
  BinaryDatabaseSet all;
  // The folders are separated by a semicolon and the earlier one takes precedence.
  OpenAllResult result = all.OpenAll(nullptr, docs.Path() + ";" + program.Path());
  // The expired file is opened and counted as well; the broken one appears only in the report.
  EXPECT_EQ(result.opened, 2);
  EXPECT_EQ(all.FileCount(), 2u);
  char today[16];
  // Splits a date such as 20261203 into 2026, 12 and 03 for the form 2026.12.03.
  std::snprintf(today, sizeof today, "%04u.%02u.%02u", w.header.date / 10000, (w.header.date / 100) % 100,
                w.header.date % 100);
  // Directory order is the system's: each file's lines are checked on their own.
  for (const std::string& piece : {docs.File("USA_East.ng2") + "\r\n\tVersion: 4.7\r\n",
                                   docs.File("Old_Cycle.ng2") + "\r\n\tVersion: 4.7\r\n\tEXPIRED\r\n",
                                   program.File("broken.ng2") + "\r\n\tInvalid Format\r\n"})
    EXPECT_NE(result.report.find(piece), std::string::npos) << piece;
  // The summary has one short line for each file, with the name in small letters and no extension,
  // unlike the full paths in the report.
  EXPECT_NE(result.summary.find("usa_east : " + std::string(today) + "\n"), std::string::npos) << result.summary;
  EXPECT_NE(result.summary.find("old_cycle : 2000.01.01 EXPIRED"), std::string::npos) << result.summary;
  EXPECT_NE(result.summary.find("broken : Invalid Format"), std::string::npos) << result.summary;

  test::TempFolder empty;
  BinaryDatabaseSet none;
  OpenAllResult nothing = none.OpenAll(nullptr, empty.Path());
  EXPECT_EQ(nothing.summary, "No Kestra database(s) found in\n\"" + empty.Path() + "\"\n");
  // With no file open the letter falls back to K.
  EXPECT_EQ(none.GetLetter(), 'K');
}

TEST_F(BinarySet, DefaultPositionChoice) {
  auto file = [this](const std::string& name, double lat, double lon) {
    NavDbWriter w;
    w.header.defaultLat = lat;
    w.header.defaultLon = lon;
    Add(w, name);
  };
  // Starting from 1 shows that an empty set writes zero and does not leave the values alone.
  double lat = 1, lon = 1;
  set.GetDefaultPosition(lat, lon);
  EXPECT_EQ(lat, 0.0);
  file("europe.ng2", 0.0, 8.5);  // one coordinate zero: not a choice without a name
  file("canada.ng2", 45.0, -75.0);
  // Chosen without a name below, although canada.ng2 was added earlier and also has two non-zero
  // coordinates. Its capitals do not matter.
  file("USA_EAST.NG2", 40.0, -74.0);
  file("pacific.ng2", 0.0, 0.0);
  set.GetDefaultPosition(lat, lon);
  EXPECT_EQ(lat, 40.0);
  EXPECT_EQ(lon, -74.0);
  set.GetDefaultPosition(lat, lon, "Canada");
  EXPECT_EQ(lat, 45.0);
  // A file asked for by name is taken even with a latitude of zero.
  set.GetDefaultPosition(lat, lon, "europe");
  EXPECT_EQ(lat, 0.0);
  EXPECT_EQ(lon, 8.5);
  // An unknown name gives zero for both values and does not fall back to the usual choice; the
  // longitude was 8.5 before this call.
  set.GetDefaultPosition(lat, lon, "nowhere");
  EXPECT_EQ(lat, 0.0);
  EXPECT_EQ(lon, 0.0);

  BinaryDatabaseSet only;
  NavDbWriter w;
  w.header.defaultLat = 0.0;
  w.header.defaultLon = 8.5;
  ASSERT_EQ(only.AddFile(dir.Write("x.ng2", w.Build())), "");
  only.GetDefaultPosition(lat, lon);  // no file qualifies: the last file's values
  EXPECT_EQ(lon, 8.5);
}

TEST(NavDatabaseWithBinaryFiles, BinaryFilesFirstThenTextRecords) {
  test::TempFolder dir;
  NavDbWriter w;
  w.header.letter = 'C';
  w.header.defaultLat = 45.0;
  w.header.defaultLon = -75.0;
  w.AddNavaid(test::Vor("YOW", Deg(45.4, -75.6), 114.6f, "BINARY"));
  AirportDetails details;
  // Three runways with default values are enough, since only their number is checked.
  details.runways.resize(3);
  w.AddAirport(test::Airport("CYOW", Deg(45.32, -75.67), "OTTAWA", "CYOW-ID"), &details);
  NavDatabase db;
  ASSERT_EQ(db.BinarySet().AddFile(dir.Write("c.ng2", w.Build())), "");
  auto text = std::make_unique<VorRecord>(test::Vor("YOW", Deg(45.4, -75.6), 114.6f, "TEXT"));
  db.AddNav(std::move(text), false);
  db.AddNav(std::make_unique<FixRecord>(test::Fix("TXT", Deg(45.5, -75.5))), false);
  // Both sources hold this key, and the binary record hides the text one.
  EXPECT_STREQ(db.FindNav("v.YOW")->GetName(), "BINARY");
  EXPECT_STREQ(db.FindNav("TXT")->GetKey(), "f.TXT");
  EXPECT_EQ(db.FindAirportDetails("CYOW-ID", true)->runways.size(), 3u);
  EXPECT_EQ(db.GetIcaoLetter(), 'C');
  double lat, lon;
  db.GetDefaultPosition(lat, lon);
  EXPECT_EQ(lat, 45.0);
  Collector visitor;
  db.SearchArea({-76, -75, 45, 46}, visitor, nullptr, false, 0);
  // An area search does not merge the sources: v.YOW appears once from the binary file and once
  // from the text records, after the binary results.
  EXPECT_EQ(visitor.keys, (std::vector<std::string>{"v.YOW", "a.CYOW", "v.YOW", "f.TXT"}));

  // Typed identifiers: both kinds of data, a key the binary file also holds once (from the file).
  db.AddNav(std::make_unique<FixRecord>(test::Fix("YOWAA", Deg(45.5, -75.5))), false);
  std::vector<std::unique_ptr<NavRecord>> typed = db.FindByIdent("YOW", 10);
  // Here the key held by both sources counts once, which makes three records and not four. They
  // are in identifier order, CYOW, YOW and YOWAA, whichever source they come from.
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_STREQ(typed[0]->GetKey(), "a.CYOW");  // "YOW" under the letter rule
  EXPECT_STREQ(typed[1]->GetKey(), "v.YOW");
  EXPECT_STREQ(typed[1]->GetName(), "BINARY");
  EXPECT_STREQ(typed[2]->GetKey(), "f.YOWAA");
  EXPECT_EQ(db.FindByIdent("T", 10).size(), 1u);
  // The limit applies to the merged list, not to each source.
  EXPECT_EQ(db.FindByIdent("YOW", 1).size(), 1u);
}

}  // namespace
}  // namespace kestra
