/*
 * Exercises the entry of the pilot's own fixes, from the typed fields to the saved file.
 * UserFixFields splits a position into degrees, minutes, hundredths and a hemisphere letter and
 * checks what was typed; a UserFixEditor confirms such fields into the document's list; a
 * UserFixListForm opens editors and lists, deletes and saves the fixes. These steps report by
 * text, where an empty string means success. A name gets the prefix "U." if it was typed without
 * one, and the list finds the record under "f." plus that name, so HOME becomes f.U.HOME.
 */
#include <gtest/gtest.h>

#include "app/dialogs/PreferenceValues.h"
#include "app/dialogs/UserFixForms.h"
#include "core/StringTable.h"
#include "nav/DocumentFixture.h"
#include "navdb/FixRecord.h"
#include "navdb/loading/UserFixList.h"
#include "navdb/text/ReportOutput.h"

namespace kestra {
namespace {

using test::Deg;

class UserFixFormsTest : public test::DocumentFixture {
 protected:
  void SetUp() override { MakeDoc(); }

  // Makes a fix through the editor as the pilot would; the error text.
  std::string Create(const std::string& name, const GeoPoint& p, bool vrp = false) {
    UserFixListForm form(*doc);
    // The empty second argument means that no existing fix is being edited, so Confirm adds a new
    // one.
    UserFixEditor editor(*doc, {}, p, vrp);
    UserFixFields fields = editor.Initial();
    fields.name = name;
    std::string added;
    return editor.Confirm(fields, added);
  }
};

TEST_F(UserFixFormsTest, EditorShowsDegreesMinutesAndHundredths) {
  // The position is 40 degrees 52.52 minutes north and 74 degrees 16.88 minutes west. It passes
  // through floating point on the way, so the hundredths have to be rounded: cutting off 51.9999
  // would show 51. The sign moves into the hemisphere letter and the numbers stay positive, and an
  // empty name is shown as the marker for a generated one.
  const UserFixFields f = UserFixFields::For("", Deg(40 + 52.52 / 60, -(74 + 16.88 / 60)), false);
  EXPECT_EQ(f.name, "<AUTO>");
  EXPECT_EQ(f.latDegrees, 40);
  EXPECT_EQ(f.latMinutes, 52);
  EXPECT_EQ(f.latHundredths, 52);
  EXPECT_EQ(f.latHemisphere, 'N');
  EXPECT_EQ(f.lonDegrees, 74);
  EXPECT_EQ(f.lonMinutes, 16);
  EXPECT_EQ(f.lonHundredths, 88);
  EXPECT_EQ(f.lonHemisphere, 'W');
  // And back to the same position, within the hundredth of a minute shown.
  const GeoPoint p = f.Position();
  EXPECT_NEAR(p.lat * kDegPerRad, 40 + 52.52 / 60, 1e-9);
  // Position() has to put the sign back from the letter: W makes the longitude negative.
  EXPECT_NEAR(p.lon * kDegPerRad, -(74 + 16.88 / 60), 1e-9);
  // Minutes that round up to 60 carry into the hundredths, not past the field.
  const UserFixFields south = UserFixFields::For("U.X", Deg(-(10 + 59.999 / 60), 0.5), true);
  EXPECT_EQ(south.latHemisphere, 'S');
  EXPECT_EQ(south.latMinutes * 100 + south.latHundredths, 6000);
}

TEST_F(UserFixFormsTest, EditorChecksTheFields) {
  struct Case {
    const char* what;
    std::function<void(UserFixFields&)> change;
    std::string error;
  };
  const std::string invalidName = LoadString(strings::kInvalidName);
  const std::string tooLong = LoadString(strings::kNameTooLong);
  // The limit of nine characters applies to the part after "U.", so ten are too many with or
  // without the prefix typed. Blanks around a name are dropped but one inside is refused. "<AUTO>"
  // passes as a marker although its brackets would not be allowed in a name.
  const Case cases[] = {
      {"lower case", [](UserFixFields& f) { f.name = "home"; }, invalidName},
      {"inner blank", [](UserFixFields& f) { f.name = "MY HOME"; }, invalidName},
      {"hyphen", [](UserFixFields& f) { f.name = "A-B"; }, invalidName},
      {"capitals, digits, point", [](UserFixFields& f) { f.name = "RWY.27A"; }, ""},
      {"blanks around", [](UserFixFields& f) { f.name = "  HOME  "; }, ""},
      {"U. and nine", [](UserFixFields& f) { f.name = "U.ABCDEFGHI"; }, ""},
      {"U. and ten", [](UserFixFields& f) { f.name = "U.ABCDEFGHIJ"; }, tooLong},
      {"ten", [](UserFixFields& f) { f.name = "ABCDEFGHIJ"; }, tooLong},
      {"generated", [](UserFixFields& f) { f.name = "<AUTO>"; }, ""},
      {"minutes 60", [](UserFixFields& f) { f.latMinutes = 60; }, NumberRangeMessage(0, 59)},
      {"hundredths 100", [](UserFixFields& f) { f.lonHundredths = 100; }, NumberRangeMessage(0, 99)},
      {"latitude 91", [](UserFixFields& f) { f.latDegrees = 91; }, NumberRangeMessage(0, 90)},
      {"longitude 181", [](UserFixFields& f) { f.lonDegrees = 181; }, NumberRangeMessage(0, 180)},
      {"negative degrees", [](UserFixFields& f) { f.lonDegrees = -5; }, NumberRangeMessage(0, 180)},
      {"beyond the pole",
       [](UserFixFields& f) {
         // Each field is within its own range, but together they make 90.5 degrees, so the whole
         // position needs a check after the separate fields.
         f.latDegrees = 90;
         f.latMinutes = 30;
       },
       "Latitude must be from -90 to 90 degrees."},
      {"beyond the date line",
       [](UserFixFields& f) {
         f.lonDegrees = 180;
         // One hundredth of a minute past 180 degrees is already too far, while exactly 90 degrees
         // of latitude is accepted below.
         f.lonHundredths = 1;
       },
       "Longitude must be from -180 to 180 degrees."},
      {"the pole itself", [](UserFixFields& f) { f.latDegrees = 90; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The starting fields are valid, so an error can come only from the row's own change.
    UserFixFields f = UserFixFields::For("HOME", Deg(41, -73), false);
    c.change(f);
    EXPECT_EQ(f.Check(), c.error);
  }
}

TEST_F(UserFixFormsTest, RefusedFieldsChangeNothing) {
  UserFixEditor editor(*doc, {}, Deg(41, -73), false);
  UserFixFields f = editor.Initial();
  // Small letters are refused and not converted. The refusal must come before the list is touched
  // and must leave the text in added empty.
  f.name = "home";
  std::string added;
  EXPECT_EQ(editor.Confirm(f, added), LoadString(strings::kInvalidName));
  EXPECT_TRUE(added.empty());
  EXPECT_TRUE(doc->UserFixList().All().empty());
}

TEST_F(UserFixFormsTest, NewFixesAreAddedWithTheirNames) {
  UserFixListForm form(*doc);
  UserFixEditor editor = form.NewFix();
  EXPECT_TRUE(editor.IsNew());
  EXPECT_EQ(editor.Initial().name, "<AUTO>");
  std::string added;
  ASSERT_EQ(editor.Confirm(editor.Initial(), added), "");
  // Only the start of the generated name is compared; the rest is left to the generator.
  EXPECT_EQ(added.rfind("Added 'U.FIX", 0), 0u) << added;
  UserFixFields named = editor.Initial();
  named.name = "U.HOME";
  named.vrp = true;
  UserFixEditor second = form.NewFix();
  ASSERT_EQ(second.Confirm(named, added), "");
  EXPECT_EQ(added, "Added 'U.HOME'");
  const std::vector<std::string> names = form.Names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(std::find(names.begin(), names.end(), "U.HOME"), names.end());
  // A new fix starts where the aircraft would start without a receiver.
  double lat = 0, lon = 0;
  doc->SimStartPosition(lat, lon);
  // SimStartPosition gives degrees while a GeoPoint holds radians, hence the conversion on one
  // side only.
  EXPECT_NEAR(form.DefaultPosition().lat * kDegPerRad, lat, 1e-9);
}

TEST_F(UserFixFormsTest, EditingKeepsOrRenamesButNotOntoAnotherFix) {
  ASSERT_EQ(Create("HOME", Deg(41, -73)), "");
  ASSERT_EQ(Create("WORK", Deg(41.2, -73.1), true), "");
  UserFixListForm form(*doc);
  std::optional<UserFixEditor> work = form.Edit("U.WORK");
  ASSERT_TRUE(work);
  EXPECT_EQ(work->Initial().name, "U.WORK");
  EXPECT_TRUE(work->Initial().vrp);
  // 41.2 degrees is 41 degrees and 12 minutes, since 0.2 times 60 is 12.
  EXPECT_EQ(work->Initial().latMinutes, 12);
  EXPECT_FALSE(form.Edit("U.NONE"));

  // The name of another fix is taken.
  UserFixFields f = work->Initial();
  f.name = "U.HOME";
  std::string added;
  EXPECT_EQ(work->Confirm(f, added), LoadString(strings::kFixInUse));
  // The refused rename must leave both fixes in place under their old names.
  EXPECT_EQ(form.Names(), (std::vector<std::string>{"U.HOME", "U.WORK"}));
  // Its own name is kept with a new position; a new name renames it.
  f.name = "U.WORK";
  f.latMinutes = 30;
  ASSERT_EQ(work->Confirm(f, added), "");
  // 41 degrees 30 minutes is 41.5. Confirming under its own name must not count as a clash with
  // itself.
  EXPECT_NEAR(doc->UserFixList().Find("f.U.WORK")->position.lat * kDegPerRad, 41.5, 1e-9);
  f.name = "OFFICE";
  std::optional<UserFixEditor> again = form.Edit("U.WORK");
  ASSERT_EQ(again->Confirm(f, added), "");
  // The old name is gone, so a rename replaces the fix and does not add a second one.
  EXPECT_EQ(form.Names(), (std::vector<std::string>{"U.HOME", "U.OFFICE"}));
}

TEST_F(UserFixFormsTest, FixesInUseCannotBeDeletedOrRenamed) {
  ASSERT_EQ(Create("HOME", Deg(41, -73)), "");
  ASSERT_EQ(Create("WORK", Deg(41.2, -73.1)), "");
  ASSERT_EQ(Create("LAKE", Deg(41.3, -73.2)), "");
  Plan({"f.U.HOME"});
  TickAt(Deg(41.1, -73.5), 100, 90);
  // DirectTo makes U.WORK the active waypoint, a second way of being in use besides standing in
  // the plan.
  ASSERT_EQ(doc->DirectTo("f.U.WORK", "", kNoAltitude), "");
  UserFixListForm form(*doc);
  const std::string inUse = LoadString(strings::kFixInUse);
  EXPECT_EQ(form.Delete("U.HOME"), inUse);  // in the plan
  EXPECT_EQ(form.Delete("U.WORK"), inUse);  // the active waypoint
  UserFixFields f = form.Edit("U.HOME")->Initial();
  // The new name is valid and free, so the refusal below can only come from the fix being in the
  // plan.
  f.name = "U.HOUSE";
  std::string added;
  EXPECT_EQ(form.Edit("U.HOME")->Confirm(f, added), inUse);
  // U.LAKE is neither in the plan nor active, which shows that deleting works when nothing uses
  // the fix.
  EXPECT_EQ(form.Delete("U.LAKE"), "");
  EXPECT_EQ(form.Names(), (std::vector<std::string>{"U.HOME", "U.WORK"}));
}

TEST_F(UserFixFormsTest, SavedUserFixFileReadsBack) {
  ASSERT_EQ(Create("HOME", Deg(40 + 52.52 / 60, -(74 + 16.88 / 60))), "");
  ASSERT_EQ(Create("U.VRP1", Deg(-33.5, 151.25), true), "");
  UserFixListForm form(*doc);
  ASSERT_EQ(form.Save(), "");

  // A separate list reads the file, so nothing can be taken from the fixes the document still
  // holds in memory.
  UserFixList read;
  NullReport report;
  ASSERT_EQ(read.Load(dir.File("UserFix.NDB"), report), "");
  ASSERT_EQ(read.Count(), 2u);
  std::unique_ptr<NavRecord> home = read.CloneOf("f.U.HOME");
  ASSERT_TRUE(home);
  // The casts to FixRecord below rely on this type.
  EXPECT_EQ(home->GetType(), kTypeFix);
  // The tolerance of 1e-6 degrees, about 0.1 m of latitude, leaves room for the rounding of the
  // file; the checks made in memory use 1e-9.
  EXPECT_NEAR(home->position.lat * kDegPerRad, 40 + 52.52 / 60, 1e-6);
  EXPECT_NEAR(home->position.lon * kDegPerRad, -(74 + 16.88 / 60), 1e-6);
  EXPECT_EQ(static_cast<const FixRecord&>(*home).usage & kUsageVrp, 0);
  std::unique_ptr<NavRecord> vrp = read.CloneOf("f.U.VRP1");
  ASSERT_TRUE(vrp);
  EXPECT_NE(static_cast<const FixRecord&>(*vrp).usage & kUsageVrp, 0);
  EXPECT_NEAR(vrp->position.lat * kDegPerRad, -33.5, 1e-6);

  // Nothing changed since: nothing is written again.
  dir.Write("UserFix.NDB", "kept");
  EXPECT_EQ(form.Save(), "");
  EXPECT_EQ(dir.Read("UserFix.NDB"), "kept");
}

}  // namespace
}  // namespace kestra
