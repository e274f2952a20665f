/*
 * Tests the document as the rest of the program uses it: plan editing, direct-to, user fixes, map
 * layers, commands and navigation hooks. The fixture supplies the host that collects titles,
 * toasts and messages, the settings and the database; SetUp adds three records before each test
 * calls MakeDoc. Three tests run a reader thread against edits on the main thread, to show that
 * copies and route reads come out whole. Others destroy the document and then look at the files or
 * settings it wrote.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "core/StringTable.h"
#include "nav/CommandIds.h"
#include "nav/CommandRouter.h"
#include "nav/DocumentFixture.h"
#include "nav/NavigationHooks.h"
#include "platform/AtomicFile.h"

namespace kestra {
namespace {

using test::Deg;
using test::Offset;

// Stands in for the recorder and keeps what the document passes to its hooks, so a test can count
// calls and look at single points.
class RecordingHooks final : public NavigationHooks {
 public:
  void AddTrackPoint(const GeoPoint& p, int gs, int track, int alt) override {
    points.push_back({p, gs, track, alt});
  }
  void FlightLogStep() override { ++flightLogSteps; }
  void MarkBreak() override { ++breaks; }
  struct Point {
    GeoPoint p;
    int gs, track, alt;
  };
  std::vector<Point> points;
  int flightLogSteps = 0;
  int breaks = 0;
};

class DocumentTest : public test::DocumentFixture {
 protected:
  // AAA and BBB lie on the same parallel, about 23 nm apart, and VVV is 12 nm north of BBB. A
  // flight east along the parallel therefore passes AAA and then BBB.
  void SetUp() override {
    AddFix("f.AAA", Deg(40, -75));
    AddFix("f.BBB", Deg(40, -74.5));
    AddVor("v.VVV", Deg(40.2, -74.5));
  }
};

TEST_F(DocumentTest, PlanOperationsKeepTitleModifiedFlagAndCursor) {
  MakeDoc();
  EXPECT_FALSE(doc->IsInPlan("f.AAA"));
  doc->AppendToPlan("f.AAA");
  doc->AppendToPlan("f.BBB");
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(host.title, "BBB");
  EXPECT_TRUE(doc->IsCursor("f.BBB"));
  // Moves the cursor back to the first entry, so the next append lands between AAA and BBB and not
  // at the end.
  doc->SelectInPlan("f.AAA");
  EXPECT_EQ(host.title, "AAA");
  EXPECT_TRUE(doc->IsCursor("f.AAA"));
  doc->AppendToPlan("v.VVV");  // after the cursor
  ASSERT_GE(doc->PlanLegs().size(), 2u);
  EXPECT_EQ(doc->PlanLegs()[1].key, "v.VVV");
  doc->RemoveFromPlan("v.VVV");
  EXPECT_FALSE(doc->IsInPlan("v.VVV"));
  EXPECT_EQ(host.title, "BBB") << "the cursor moved to the next entry";

  // Just west of AAA and flying east, the aircraft is close enough for AAA to count as passed,
  // which makes BBB active.
  TickAt(Offset(Deg(40, -75), 0.5, 270), 120, 90);
  ASSERT_EQ(State().activeKey, "f.BBB");
  CommandUi ui;
  ASSERT_TRUE(doc->UpdateCommand(cmd::kReversePlan, ui));
  EXPECT_TRUE(ui.enabled);
  EXPECT_FALSE(ui.checked);
  doc->OnCommand(cmd::kReversePlan);
  EXPECT_TRUE(doc->PlanReversed());
  EXPECT_EQ(State().activeKey, "f.BBB") << "flown the other way: BBB is the first entry now";
  // AAA was passed before the reversal; now it follows BBB and has to be flown again.
  EXPECT_EQ(PlanEntryOf("f.AAA").state, PlanEntry::kAhead);
  EXPECT_TRUE(doc->UpdateCommand(cmd::kReversePlan, ui));
  EXPECT_TRUE(ui.checked);
  doc->ClearPlan();
  EXPECT_FALSE(doc->HasPlan());
  EXPECT_EQ(State().activeKey, "");
}

TEST_F(DocumentTest, PlanRecordsAddTheDirectToRecordOnce) {
  MakeDoc();
  Plan({"f.AAA", "f.BBB"});
  TickAt(Offset(Deg(40, -75), 10, 270), 120, 90);
  EXPECT_EQ(doc->PlanRecords().size(), 2u);
  // VVV is not in the plan, so its record comes as a third one behind the two plan entries. The
  // later direct-to BBB replaces it, and the count falls back to two.
  ASSERT_EQ(doc->DirectTo("v.VVV", "", kNoAltitude), "");
  auto records = doc->PlanRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_STREQ(records[2]->GetKey(), "v.VVV");
  ASSERT_EQ(doc->DirectTo("f.BBB", "", kNoAltitude), "");
  EXPECT_EQ(doc->PlanRecords().size(), 2u) << "the direct-to waypoint is in the plan";
}

TEST_F(DocumentTest, ACopyOfAPlanRecordIsTakenWhileThePlanChanges) {
  // The map's thread copies records while the pilot edits the plan; a copy is whole and of
  // the key asked for (the sanitizer builds catch a copy made after the plan lock is gone).
  MakeDoc();
  Plan({"f.AAA", "f.BBB"});
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::thread map([&] {
    while (!stop.load()) {
      // The caller owns the copy. One is expected even between the removal and the append, when
      // the plan itself does not hold f.AAA, so a null result counts as wrong.
      std::unique_ptr<NavRecord> copy = doc->CopyOfRecord("f.AAA");
      if (!copy || std::string(copy->GetKey()) != "f.AAA") wrong.fetch_add(1);
    }
  });
  for (int i = 0; i < 300; ++i) {
    doc->RemoveFromPlan("f.AAA");
    doc->AppendToPlan("f.AAA");
  }
  stop = true;
  // The count of wrong copies is final only after the join.
  map.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(doc->CopyOfRecord("x.NONE"), nullptr);
}

TEST_F(DocumentTest, TheRemainingRouteIsReadWholeWhileThePilotEditsThePlan) {
  // The flight-plan page and the map read the plan while the pilot edits it on another
  // thread: each read sees one plan, never half of an edit (the thread sanitizer reports a
  // read made without the plan lock, and a torn read shows here).
  AddFix("f.CCC", Deg(40.3, -74.2));
  MakeDoc();
  Plan({"f.AAA", "f.BBB", "f.CCC"});
  TickAt(Offset(Deg(40, -75), 0.5, 270), 120, 90);
  ASSERT_FALSE(State().activeKey.empty());
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::atomic<int> wrong{0};
  std::thread page([&] {
    const std::set<std::string> known{"f.AAA", "f.BBB", "f.CCC"};
    // The second condition forces at least one read, even if all 200 edits are over before this
    // thread gets going.
    while (!stop.load() || reads.load() == 0) {
      std::vector<RouteRow> rows;
      const double total = doc->RemainingRoute(&rows);
      // Distances must not fall from one row ahead to the next, and the total must not be less
      // than the last of them. The 1e-9 leaves room for rounding.
      double previous = 0.0;
      for (const RouteRow& row : rows) {
        // Rows ahead count their distance up from the aircraft; passed rows carry none.
        if (!known.count(row.key) || (row.flag == 0 && row.distanceNm + 1e-9 < previous)) wrong.fetch_add(1);
        if (row.flag == 0) previous = row.distanceNm;
      }
      // Two rows are fine, since f.CCC may be out of the plan at that moment, but more than three
      // would mean a mixture of two plans. kNoDistance is allowed as a total and is not compared.
      if (rows.size() > known.size() || (total != kNoDistance && total + 1e-9 < previous)) wrong.fetch_add(1);
      for (const PlanLeg& leg : doc->PlanLegs())
        if (!known.count(leg.key)) wrong.fetch_add(1);
      (void)doc->PlanVersion();
      reads.fetch_add(1);
    }
  });
  // Each round changes the entries twice and the direction once, so the reader can meet the plan
  // short, complete, forward or reversed.
  for (int i = 0; i < 200; ++i) {
    doc->RemoveFromPlan("f.CCC");
    doc->AppendToPlan("f.CCC");
    doc->OnCommand(cmd::kReversePlan);
  }
  stop = true;
  page.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(DocumentTest, TheMapReadsTheUserFixesWhileThePilotChangesThem) {
  // The map's thread copies the pilot's fixes (its additional waypoints, and records it looks
  // up) while the pilot makes and deletes them: each copy is whole.
  MakeDoc();
  // An empty key creates a fix with the given name, and an empty result means success. The loop
  // below also uses the other form: an existing key without a name deletes that fix.
  ASSERT_EQ(doc->SetUserFix({}, std::string_view("HOME"), Deg(41, -73), false), "");
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::atomic<int> wrong{0};
  std::thread map([&] {
    // v.VVV belongs here because RevealRecord in the loop below adds it to the records the map
    // shows besides its own. TEMP may be there or not; HOME is never deleted, so its copy must
    // always succeed.
    const std::set<std::string> known{"f.U.HOME", "f.U.TEMP", "v.VVV"};
    while (!stop.load() || reads.load() == 0) {
      for (const auto& record : doc->AdditionalRecords())
        if (!known.count(record->GetKey())) wrong.fetch_add(1);
      std::unique_ptr<NavRecord> home = doc->CopyOfRecord("f.U.HOME");
      if (!home || std::string(home->GetKey()) != "f.U.HOME") wrong.fetch_add(1);
      reads.fetch_add(1);
    }
  });
  // Only this thread touches the counter, so it need not be atomic like the two the map thread
  // writes.
  int failed = 0;
  for (int i = 0; i < 200; ++i) {
    failed += doc->SetUserFix({}, std::string_view("TEMP"), Deg(41.5, -73.5), false) != "";
    failed += doc->SetUserFix("f.U.TEMP", std::nullopt, GeoPoint(), false) != "";
    doc->RevealRecord(*db.FindNav("v.VVV"));
  }
  stop = true;
  map.join();
  EXPECT_EQ(failed, 0);
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(DocumentTest, UserFixesThatCannotBeWrittenSayWhy) {
  // Built by hand and not by MakeDoc, to give the document a folder for its user fixes that does
  // not exist yet.
  doc = std::make_unique<CKestraDoc>(host, settings, clock, std::string(), dir.File("gone"));
  doc->SetDatabase(&db);
  doc->CreateFixAt(Deg(41, -73));
  std::string error;
  EXPECT_FALSE(doc->SaveUserFixes(&error));
  EXPECT_EQ(error, "Cannot write " + dir.File("gone") + "/UserFix.NDB: No such file or directory");
  // The fix is still held after the failed save, so the same call succeeds as soon as the folder
  // is there.
  dir.MakeFolder("gone");
  EXPECT_TRUE(doc->SaveUserFixes(&error));
  EXPECT_TRUE(std::filesystem::exists(dir.File("gone/UserFix.NDB")));
}

TEST_F(DocumentTest, UserFixesInUseAndWrittenBackAtTheEnd) {
  MakeDoc();
  doc->CreateFixAt(Deg(41, -73));
  ASSERT_NE(doc->UserFixList().Find("f.U.FIX1"), nullptr);
  EXPECT_EQ(doc->Layers().ClassOf(MapLayerSelection::Layer::kFix), MapLayerSelection::kLow) << "fixes shown";
  doc->AppendToPlan("f.U.FIX1");
  // The key is in lower case, while the plan holds f.U.FIX1. The delete is refused with a message
  // and the fix stays.
  EXPECT_EQ(doc->SetUserFix("f.u.fix1", std::nullopt, GeoPoint(), false), LoadString(strings::kFixInUse))
      << "in the plan, whatever the case";
  EXPECT_NE(doc->UserFixList().Find("f.U.FIX1"), nullptr);
  doc.reset();
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir.File("UserFix.NDB"), text));
  // The file leaves out the f. of the key: six characters of U.FIX1 and two tabs make the eight
  // compared here.
  EXPECT_EQ(text.substr(0, 8), "U.FIX1\t\t");
}

TEST_F(DocumentTest, CreateFixAtReportsFailure) {
  MakeDoc();
  // The loop ends at the first message, which is why exactly one is expected. The limit of 120
  // only keeps the test from running on if no message ever comes.
  for (int i = 0; i < 120 && host.messages.empty(); ++i) doc->CreateFixAt(Deg(41, -73 + i * 0.01));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, LoadString(strings::kNoMoreEntries));
  EXPECT_EQ(host.messages[0].title, "Error");
  EXPECT_EQ(host.messages[0].icon, DocumentHost::Icon::kStop);
}

TEST_F(DocumentTest, RevealRecordShowsItsKindAndMovesTheEditCursor) {
  MakeDoc();
  doc->ToggleEditMode();
  const NavRecord* vor = db.FindNav("v.VVV");
  ASSERT_NE(vor, nullptr);
  doc->RevealRecord(*vor);
  EXPECT_TRUE(doc->Layers().highNavaids()) << "a high-altitude VOR";
  EXPECT_EQ(doc->Layers().ClassOf(MapLayerSelection::Layer::kVor), MapLayerSelection::kHigh);
  // In edit mode the current position is the edit cursor, and revealing a record puts it exactly
  // on that record.
  EXPECT_EQ(doc->CurrentPosition(), vor->position);
  EXPECT_NE(doc->SystemFixes().Find("v.VVV"), nullptr);
}

TEST_F(DocumentTest, LayerCommandsThroughTheRouterAndTheWriteBack) {
  MakeDoc();
  CommandRouter router;
  router.Append(doc.get());
  EXPECT_TRUE(router.Execute(cmd::kVorLayer));
  EXPECT_TRUE(router.Execute(cmd::kAirportLayer));
  EXPECT_EQ(host.toasts, (std::vector<std::string>{"VOR TERMINAL", "AIRPORT OFF"}));
  EXPECT_FALSE(router.Update(cmd::kAirportLayer).checked);
  doc->ShowAirportLayer();
  EXPECT_TRUE(router.Update(cmd::kAirportLayer).checked);
  EXPECT_EQ(host.toasts.back(), "AIRPORT ON");
  doc.reset();
  // 4 * 65536 + 4 * 256 is 263168, the value DocumentOptionsTest expects when nothing is stored;
  // the 2 in the low byte is what the layer commands changed. The airport layer went off and on
  // again, so ViewMask ends at 11. Both are written when the document is destroyed.
  EXPECT_EQ(settings.GetInt("Options", "RotateMask", -1), 4 * 65536 + 4 * 256 + 2);
  EXPECT_EQ(settings.GetInt("Options", "ViewMask", -1), 11);
}

TEST_F(DocumentTest, TrackPointsAndFlightLogStepsGoToTheHooks) {
  settings.SetInt("Options", "Tracking", 1, true);
  // The stored start gives the simulator a valid position, so the ticks after SetSimulator can
  // produce track points without a receiver.
  settings.SetString("Options", "SimLat", "40.0", true);
  settings.SetString("Options", "SimLon", "-74.0", true);
  MakeDoc();
  RecordingHooks hooks;
  doc->SetNavigationHooks(&hooks);
  Tick();
  EXPECT_TRUE(hooks.points.empty()) << "no fix, no track";
  // The flight log step comes on a tick without a fix too, unlike the track point.
  EXPECT_EQ(hooks.flightLogSteps, 1);
  doc->SetSimulator(true);
  Tick();
  Tick();
  ASSERT_EQ(hooks.points.size(), 2u);
  EXPECT_EQ(hooks.points[1].gs, 150);
  EXPECT_EQ(hooks.points[1].alt, 2000);
  doc->ToggleEditMode();
  Tick();
  EXPECT_EQ(hooks.points.size(), 2u) << "edit mode records nothing";
  // Edit mode is left before the start position is moved. The one break expected at the end is the
  // count for the whole test, so switching the simulator and edit mode must not add others.
  doc->ToggleEditMode();
  doc->SetSimStartFromPreferences(41.0, -73.0);
  EXPECT_EQ(hooks.breaks, 1);
}

}  // namespace
}  // namespace kestra
