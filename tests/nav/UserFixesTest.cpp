/*
 * Checks the fixes a pilot makes, the file they are kept in, and the fixes a plan creates for bare
 * coordinates. SetUserFix creates, renames or deletes depending on which of the old key and the
 * new name is given, and returns an error text that is empty on success. Its changes mark the
 * collection as modified, and SaveIfModified writes only then, merging them into the file already
 * there. Generated names come from process-wide counters, so tests that rely on such names set the
 * counter first.
 */
#include "nav/UserFixes.h"

#include <gtest/gtest.h>

#include <tuple>

#include "core/ProcessState.h"
#include "nav/PlanFixes.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// In radians, roughly 40N 74W.
const GeoPoint kHere(0.7, -1.3);

// An empty old key creates a fix, a missing new name deletes one, and both together rename. Names
// may come with or without their prefix: HOME, U.HOME and f.U.HOME mean the same fix.
TEST(UserFixes, CreateRenameDeleteAndTheirErrors) {
  std::string flown = "f.U.HOME";
  // The callback says whether a key is in use elsewhere, as by a plan being flown; here it is so
  // for U.HOME alone. Such a fix cannot be deleted.
  UserFixes fixes([&](std::string_view key) { return key == flown; });
  std::string key;
  EXPECT_EQ(fixes.SetUserFix("", std::string_view("U.HOME"), kHere, true, &key), "");
  EXPECT_EQ(key, "f.U.HOME");
  // The boolean argument selects the usage: true gives kUsageVrp, false gives kUsageLow.
  EXPECT_EQ(fixes.Find("f.U.HOME")->usage, kUsageVrp);
  EXPECT_EQ(fixes.SetUserFix("", std::string_view("BARN"), kHere, false), "");
  EXPECT_EQ(fixes.Find("f.U.BARN")->usage, kUsageLow);

  EXPECT_EQ(fixes.SetUserFix("", std::string_view("BARN"), kHere, false), "Failed..fix in use!");
  EXPECT_EQ(fixes.SetUserFix("U.HOME", std::nullopt, kHere, false), "Failed..fix in use!")
      << "the flown fix stays";
  EXPECT_NE(fixes.Find("f.U.HOME"), nullptr);
  // A rename onto a taken name puts the old fix back.
  EXPECT_EQ(fixes.SetUserFix("U.BARN", std::string_view("HOME"), kHere, false), "Failed..fix in use!");
  EXPECT_NE(fixes.Find("f.U.BARN"), nullptr);
  EXPECT_EQ(fixes.SetUserFix("U.BARN", std::string_view("SILO"), kHere, false), "");
  EXPECT_EQ(fixes.Find("f.U.BARN"), nullptr);
  EXPECT_NE(fixes.Find("f.U.SILO"), nullptr);
  EXPECT_EQ(fixes.SetUserFix("f.U.SILO", std::nullopt, kHere, false), "");
  EXPECT_EQ(fixes.Find("f.U.SILO"), nullptr);
  EXPECT_EQ(fixes.SetUserFix("", std::string_view("ABCDEFGHIJ"), kHere, false), "Name too long!");
  EXPECT_TRUE(fixes.Modified());
}

TEST(UserFixes, GeneratedNamesEndAtTheNinetyNinth) {
  // The counter outlives each UserFixes object, so it is set to 0 before the test and again after
  // it; otherwise names would depend on the order of the tests.
  ProcessState::Get().userFixCounter.store(0);
  UserFixes fixes;
  std::string key;
  ASSERT_EQ(fixes.SetUserFix("", std::string_view(""), kHere, false, &key), "");
  EXPECT_EQ(key, "f.U.FIX1");
  // A name the pilot already took is skipped.
  ASSERT_EQ(fixes.SetUserFix("", std::string_view("FIX2"), kHere, false), "");
  ASSERT_EQ(fixes.SetUserFix("", std::string_view(""), kHere, false, &key), "");
  EXPECT_EQ(key, "f.U.FIX3");
  // These calls use up the numbers 4 to 99. The next one finds no number left and must fail
  // instead of reusing a name.
  for (int i = 4; i <= 99; ++i) ASSERT_EQ(fixes.SetUserFix("", std::string_view(""), kHere, false), "") << i;
  EXPECT_EQ(fixes.SetUserFix("", std::string_view(""), kHere, false), "No more entries allowed!");
  ProcessState::Get().userFixCounter.store(0);
}

TEST(UserFixes, OldKeyFormAndTheFileText) {
  UserFixes fixes;
  auto old = std::make_unique<FixRecord>();
  // The older form with a dash is turned into the form with a dot on loading, so lookups and the
  // file text use one form only.
  old->SetKey("f.U-OLD");
  old->position = GeoPoint(40.5 * kRadPerDeg, -73.25 * kRadPerDeg);
  old->usage = kUsageVrp;
  ASSERT_TRUE(fixes.AddLoaded(std::move(old)));
  ASSERT_NE(fixes.Find("f.U.OLD"), nullptr);
  EXPECT_EQ(fixes.FileText(), "U.OLD\t\tVRP\tFIX\t40.500000\t-73.250000\t\t\r\n");
  EXPECT_FALSE(fixes.Modified()) << "loading is no change";

  test::TempFolder dir;
  ASSERT_TRUE(fixes.SaveIfModified(dir.File("UserFix.NDB")));
  EXPECT_EQ(dir.Read("UserFix.NDB"), "") << "nothing written while unchanged";
  fixes.SetUserFix("", std::string_view("NEW"), GeoPoint(0, 0), false);
  ASSERT_TRUE(fixes.SaveIfModified(dir.File("UserFix.NDB")));
  // A new file lists the fixes in key order, so NEW comes before OLD although it was added later.
  // A low-usage fix leaves the usage column empty.
  EXPECT_EQ(dir.Read("UserFix.NDB"),
            "U.NEW\t\t\tFIX\t0.000000\t0.000000\t\t\r\nU.OLD\t\tVRP\tFIX\t40.500000\t-73.250000\t\t\r\n");
  EXPECT_FALSE(fixes.Modified());
}

// Adding one fix must not drop what the pilot wrote into the file: names, comments and lines
// the loading could not use stay where they were, and the file as it was is kept as .bak.
TEST(UserFixes, ASaveKeepsThePilotsOwnLinesAndABackup) {
  test::TempFolder dir;
  // The rows end in three different ways, which the save turns into one. U.BAD has a letter O
  // among its digits, and the second U.HOME repeats a key.
  const std::string pilots =
      "; my fixes\r\n"
      "U.HOME\tHome strip\t\tfix\t41:10:30\t-73:15\t\t\r\n"
      "U.BAD\t\t\tfix\t41:1O:00\t-73:15\t\t\n"  // not read: stays as it is
      "U.MOVE\tThe barn\tVRP\tfix\t40.5\t-73\t\t\r"
      "U.GONE\t\t\tfix\t40\t-73\t\t\r\n"
      "U.HOME\tsecond of a key\t\tfix\t1\t1\t\t\r\n"
      "V1\tA VOR\t\tVOR\t41\t-73\t\t113.1\r\n";
  const std::string path = dir.Write("UserFix.NDB", pilots);
  UserFixes fixes;
  // What the loading kept of that file.
  for (auto [key, name, lat, lon] : {std::tuple{"f.U.HOME", "Home strip", 41.175, -73.25},
                                     {"f.U.MOVE", "The barn", 40.5, -73.0}, {"f.U.GONE", "", 40.0, -73.0}}) {
    auto fix = std::make_unique<FixRecord>();
    fix->SetKey(key);
    if (*name) fix->SetName(name);
    // The file's 41:10:30 is 41 + 10/60 + 30/3600 = 41.175 degrees, and -73:15 is -73.25.
    fix->position = GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg);
    ASSERT_TRUE(fixes.AddLoaded(std::move(fix)));
  }
  // One addition, one change in place and one deletion. Naming the same fix as old and new moves
  // it and keeps its text name.
  ASSERT_EQ(fixes.SetUserFix("", std::string_view("NEW"), GeoPoint(0.5 * kRadPerDeg, 0.25 * kRadPerDeg), false), "");
  ASSERT_EQ(fixes.SetUserFix("U.MOVE", std::string_view("U.MOVE"), GeoPoint(0.1, 0.2), true), "");
  ASSERT_EQ(fixes.SetUserFix("U.GONE", std::nullopt, GeoPoint(), false), "");
  ASSERT_TRUE(fixes.SaveIfModified(path));
  EXPECT_EQ(dir.Read("UserFix.NDB.bak"), pilots);
  // Only the rows of changed fixes are rewritten: U.MOVE stays in its place with 0.1 and 0.2
  // radians written as degrees, U.GONE disappears and U.NEW goes to the end. U.HOME keeps its
  // coordinates in the pilot's notation.
  EXPECT_EQ(dir.Read("UserFix.NDB"),
            "; my fixes\r\n"
            "U.HOME\tHome strip\t\tfix\t41:10:30\t-73:15\t\t\r\n"
            "U.BAD\t\t\tfix\t41:1O:00\t-73:15\t\t\r\n"
            "U.MOVE\tThe barn\tVRP\tFIX\t5.729578\t11.459156\t\t\r\n"
            "U.HOME\tsecond of a key\t\tfix\t1\t1\t\t\r\n"
            "V1\tA VOR\t\tVOR\t41\t-73\t\t113.1\r\n"
            "U.NEW\t\t\tFIX\t0.500000\t0.250000\t\t\r\n");
  // Later saves of the run keep the backup of the pilot's file, not of Kestra's own.
  ASSERT_EQ(fixes.SetUserFix("", std::string_view("TWO"), GeoPoint(0, 0), false), "");
  ASSERT_TRUE(fixes.SaveIfModified(path));
  EXPECT_EQ(dir.Read("UserFix.NDB.bak"), pilots);
  EXPECT_NE(dir.Read("UserFix.NDB").find("U.TWO\t"), std::string::npos);
}

TEST(UserFixes, AFileThatCannotBeReadIsNotReplaced) {
  test::TempFolder dir;
  // A folder with the file's name makes reading fail. Saving must stop there: treating the failure
  // as an empty file would lose the pilot's lines. The changes stay marked, so a later save can
  // try again.
  dir.MakeFolder("UserFix.NDB");
  UserFixes fixes;
  ASSERT_EQ(fixes.SetUserFix("", std::string_view("NEW"), GeoPoint(0, 0), false), "");
  std::error_code why;
  EXPECT_FALSE(fixes.SaveIfModified(dir.File("UserFix.NDB"), &why));
  EXPECT_EQ(why, std::errc::is_a_directory);
  EXPECT_TRUE(fixes.Modified()) << "still to be saved";
}

TEST(PlanFixes, CoordinateWaypointsAreReusedAtTheSamePlace) {
  ProcessState::Get().systemFixCounter.store(1);
  PlanFixes fixes;
  const FixRecord& first = fixes.MakeFixAt(kHere);
  EXPECT_STREQ(first.GetKey(), "f.F-1");
  EXPECT_EQ(first.usage, kUsageLow);
  // A shift of 1e-7 radians is well under a metre, so the same fix comes back, compared here by
  // address.
  EXPECT_EQ(&fixes.MakeFixAt(GeoPoint(kHere.lat + 1e-7, kHere.lon)), &first);
  EXPECT_STREQ(fixes.MakeFixAt(GeoPoint(0.1, 0.1), "LAKE").GetKey(), "f.LAKE");
  // A name that is too long is replaced by a generated one. LAKE used up no number, so this is
  // F-2.
  EXPECT_STREQ(fixes.MakeFixAt(GeoPoint(0.2, 0.1), "AVERYLONGNAME").GetKey(), "f.F-2");
  EXPECT_EQ(fixes.Count(), 3u);
}

}  // namespace
}  // namespace kestra
