/*
 * Checks the entry list of a FlightPlan: inserting and removing around the cursor, flying it in
 * reverse, marking entries as passed or ahead, and resolving their records through a
 * RecordService. MapService plays that service from a plain map and counts lookups. The helpers
 * below turn a plan into short strings, so one comparison covers order or state of all entries.
 * Entries keep their array order when the plan is reversed; only the walk with First and Next
 * changes direction.
 */
#include "nav/FlightPlan.h"

#include <gtest/gtest.h>

#include <map>

#include "navdb/FixRecord.h"

namespace kestra {
namespace {

// Records by key for the plan to resolve; a key absent from the map is unknown.
class MapService : public RecordService {
 public:
  void Add(const std::string& key, double latDeg, double lonDeg) {
    auto fix = std::make_unique<FixRecord>();
    fix->SetKey(key);
    fix->position = GeoPoint(latDeg * kRadPerDeg, lonDeg * kRadPerDeg);
    records[key] = std::move(fix);
  }
  // The map keeps ownership of the record it hands out. The count goes up for unknown keys too.
  const NavRecord* LookupRecord(std::string_view key) override {
    ++lookups;
    auto it = records.find(std::string(key));
    return it == records.end() ? nullptr : it->second.get();
  }
  double TrackMagnetic(double t) const override { return t; }
  double TrueFromMagnetic(double m) const override { return m; }

  std::map<std::string, std::unique_ptr<NavRecord>> records;
  int lookups = 0;
};

// Gives the array order whatever the flight direction; substr(2) cuts off the f. prefix.
std::string Ids(FlightPlan& plan) {
  std::string out;
  for (size_t i = 0; i < plan.Count(); ++i) out += plan.EntryAt(i).id.substr(2);
  return out;
}

// Gives the order of flight. Next moves the position on by itself and returns null after the last
// entry.
std::string FlownIds(FlightPlan& plan) {
  std::string out;
  size_t it = plan.First();
  while (PlanEntry* e = plan.Next(it)) out += e->id.substr(2);
  return out;
}

// One digit for each entry in array order: 1 is ahead, 2 is passed.
std::string States(FlightPlan& plan) {
  std::string out;
  for (size_t i = 0; i < plan.Count(); ++i) out += char('0' + plan.EntryAt(i).state);
  return out;
}

class FlightPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Puts A to E on one meridian, one degree apart: A at 40 north, C at 42, E at 44.
    for (const char* k : {"f.A", "f.B", "f.C", "f.D", "f.E"}) service.Add(k, 40 + (k[2] - 'A'), -74);
  }
  MapService service;
  FlightPlan plan{service, false};
};

TEST_F(FlightPlanTest, InsertGoesAfterTheCursorInFlightOrder) {
  // Each insert moves the cursor to the new entry, so a series of inserts keeps its order. The
  // first one works on an empty plan.
  for (const char* k : {"f.A", "f.B", "f.C"}) plan.Insert(k);
  EXPECT_EQ(Ids(plan), "ABC");
  EXPECT_EQ(plan.cursorId, "f.C");
  plan.cursorId = "f.A";
  plan.Insert("f.D");
  EXPECT_EQ(Ids(plan), "ADBC");
  EXPECT_EQ(plan.cursorId, "f.D");
  plan.cursorId = "f.X";
  plan.Insert("f.E");
  EXPECT_EQ(Ids(plan), "ADBC") << "a cursor that is not in the plan inserts nothing";
}

TEST_F(FlightPlanTest, InsertIntoAReversedPlan) {
  for (const char* k : {"f.A", "f.B", "f.C"}) plan.Insert(k);
  plan.SetReversed(true);
  EXPECT_EQ(FlownIds(plan), "CBA");
  plan.cursorId = "f.B";
  // A is flown last here. Marked as passed by hand, it lies behind the new entry in flight order
  // and so must go back to ahead.
  plan.EntryAt(0).state = PlanEntry::kPassed;
  plan.Insert("f.D");
  // After B in flight order means before B in the array, because the plan is flown from the
  // highest index down.
  EXPECT_EQ(Ids(plan), "ADBC");
  EXPECT_EQ(FlownIds(plan), "CBDA");
  EXPECT_EQ(States(plan), "1111") << "the new entry and those after it are ahead again";
}

TEST_F(FlightPlanTest, RemoveMovesTheCursor) {
  for (const char* k : {"f.A", "f.B", "f.C"}) plan.Insert(k);
  plan.Remove("f.B");
  EXPECT_EQ(Ids(plan), "AC");
  EXPECT_EQ(plan.cursorId, "f.C") << "forward: the entry now at the removed index";
  plan.Remove("f.C");
  EXPECT_EQ(plan.cursorId, "f.A") << "the removed entry was last: the new last entry";
  plan.Remove("f.A");
  EXPECT_EQ(plan.Count(), 0u);
  EXPECT_EQ(plan.cursorId, "");

  FlightPlan reversed(service, false);
  for (const char* k : {"f.A", "f.B", "f.C", "f.D"}) reversed.Append(k);
  reversed.SetReversed(true);
  // The next entry to fly has the lower index in a reversed plan, so the cursor goes there and not
  // to the entry that moved into the gap.
  reversed.Remove("f.C");  // array index 2: the cursor goes to index 1
  EXPECT_EQ(reversed.cursorId, "f.B");
  reversed.Remove("f.A");  // array index 0: the cursor goes to the last entry
  EXPECT_EQ(reversed.cursorId, "f.D");
}

TEST_F(FlightPlanTest, SetActiveByIdMarksPassedAndAheadAndHoldsAutoSequence) {
  FlightPlan scored(service, true);
  for (const char* k : {"f.A", "f.B", "f.C", "f.D", "f.E"}) scored.Append(k);
  ASSERT_TRUE(scored.SetActiveById("f.C"));
  EXPECT_EQ(States(scored), "22111");
  EXPECT_TRUE(scored.legFromHere);
  EXPECT_FALSE(scored.autoSequence);
  // The hold counts sequencing steps: 14 leave automatic sequencing off and the 15th turns it on
  // again.
  for (int i = 0; i < 14; ++i) scored.StepAutoSequenceHold();
  EXPECT_FALSE(scored.autoSequence);
  scored.StepAutoSequenceHold();
  EXPECT_TRUE(scored.autoSequence) << "back after 15 sequencing steps";
  EXPECT_FALSE(scored.SetActiveById("f.Z"));
}

TEST_F(FlightPlanTest, UnknownEntryStopsEveryWalkThatNeedsRecords) {
  for (const char* k : {"f.A", "f.NOPE", "f.C"}) plan.Append(k);
  // The unknown entry lies before f.C, so the walk fails on the way there. The states stay as they
  // were, with no half-marked plan.
  EXPECT_FALSE(plan.SetActiveById("f.C"));
  EXPECT_FALSE(plan.SetActiveByPosition(1, GeoPoint(42 * kRadPerDeg, -74 * kRadPerDeg)));
  EXPECT_EQ(States(plan), "111");
  EXPECT_EQ(plan.GetRecord(plan.EntryAt(1)), nullptr);
}

TEST_F(FlightPlanTest, SetActiveByPositionInBothDirections) {
  for (const char* k : {"f.A", "f.B", "f.C", "f.D"}) plan.Append(k);
  GeoPoint c(42 * kRadPerDeg, -74 * kRadPerDeg);
  // The position is that of f.C. Forward, C itself becomes passed and D active; backward, C is
  // ahead again and so is B.
  ASSERT_TRUE(plan.SetActiveByPosition(1, c));
  EXPECT_EQ(States(plan), "2221") << "the waypoint after the match becomes active";
  ASSERT_TRUE(plan.SetActiveByPosition(-1, c));
  EXPECT_EQ(States(plan), "2111") << "the waypoint before the match becomes active again";
  plan.ResetStates();
  ASSERT_TRUE(plan.SetActiveByPosition(1, GeoPoint(43 * kRadPerDeg, -74 * kRadPerDeg)));
  EXPECT_EQ(States(plan), "2221") << "the last entry keeps its state";
}

TEST_F(FlightPlanTest, RecordsAreCopiedOnceAndLegsStopAtTheEnd) {
  for (const char* k : {"f.A", "f.B"}) plan.Append(k);
  auto [from, to] = plan.GetLeg(0);
  EXPECT_NEAR(from.lat * kDegPerRad, 40, 1e-12);
  EXPECT_NEAR(to.lat * kDegPerRad, 41, 1e-12);
  // Taken after the first call, which has already resolved both ends of the leg.
  int lookups = service.lookups;
  plan.GetLeg(0);
  EXPECT_EQ(service.lookups, lookups) << "resolved records are kept";
  // Entry 1 is the last one and has no successor, so both ends come back invalid, not just the
  // second.
  auto [none1, none2] = plan.GetLeg(1);
  EXPECT_FALSE(none1.IsValid());
  EXPECT_FALSE(none2.IsValid());
}

TEST_F(FlightPlanTest, EveryChangeOfTheEntriesIsAnnounced) {
  int changes = 0;
  plan.SetOnEntriesChanged([&] { ++changes; });
  plan.Insert("f.A");
  plan.Insert("f.B");
  plan.SetReversed(true);
  plan.Remove("f.A");
  // Two inserts, one reversal and one removal, each announced once.
  EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace kestra
