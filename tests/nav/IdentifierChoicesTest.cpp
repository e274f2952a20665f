/*
 * Tests the list offered while a pilot types an identifier. IdentifierChoices gathers matches from
 * the navigation database and from the pilot's own fixes, orders them by identifier, cuts the list
 * at a maximum and adds kind, name and distance from a given position. The fixture holds one
 * airport, one VOR, one database fix and two own fixes, and Idents reduces a result to its
 * identifiers.
 */
#include "nav/IdentifierChoices.h"

#include <gtest/gtest.h>

#include "nav/UserFixes.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/VorRecord.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

class IdentifierChoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto airport = std::make_unique<AirportRecord>();
    airport->SetKey("a.KHPN");
    airport->SetName("WESTCHESTER CO");
    airport->position = Deg(41.067, -73.708);
    database.AddNav(std::move(airport), false);
    auto vor = std::make_unique<VorRecord>();
    vor->SetKey("v.HFD");
    vor->SetName("HARTFORD");
    vor->frequency = 114.9f;
    vor->position = Deg(41.64, -72.55);
    database.AddNav(std::move(vor), false);
    auto fix = std::make_unique<FixRecord>();
    fix->SetKey("f.HAPIE");
    fix->position = Deg(41.2, -73.3);
    database.AddNav(std::move(fix), false);
    // The fix named HOME gets the identifier U.HOME, so it can be found by its name or by the
    // prefix.
    ASSERT_EQ(fixes.SetUserFix("", std::string_view("HOME"), Deg(41.1, -73.7), false), "");
    ASSERT_EQ(fixes.SetUserFix("", std::string_view("BARN"), Deg(41.1, -73.6), false), "");
  }
  std::vector<std::string> Idents(std::string_view typed, size_t max = kMaxIdentifierChoices) {
    std::vector<std::string> idents;
    for (const NameMatch& m : IdentifierChoices(typed, &database, &fixes, here, DistanceUnit::kNauticalMiles, max))
      idents.push_back(m.ident);
    return idents;
  }
  NavDatabase database;
  UserFixes fixes;
  GeoPoint here = Deg(41.067, -73.708);
};

TEST_F(IdentifierChoicesTest, DatabaseAndOwnFixesInIdentifierOrderWhateverTheLetterCase) {
  // U.HOME matches through HOME but is sorted under U. KHPN is absent, because an H inside the
  // identifier does not count.
  EXPECT_EQ(Idents("h"), (std::vector<std::string>{"HAPIE", "HFD", "U.HOME"}));
  EXPECT_EQ(Idents(" Ho "), (std::vector<std::string>{"U.HOME"}));  // an own fix by its name
  EXPECT_EQ(Idents("u."), (std::vector<std::string>{"U.BARN", "U.HOME"}));
  EXPECT_EQ(Idents("KH"), (std::vector<std::string>{"KHPN"}));
  // The limit drops the end of the ordered list, here U.HOME.
  EXPECT_EQ(Idents("H", 2), (std::vector<std::string>{"HAPIE", "HFD"}));
  EXPECT_TRUE(Idents("").empty());
  EXPECT_TRUE(Idents("   ").empty());
  EXPECT_TRUE(Idents("X").empty());
}

TEST_F(IdentifierChoicesTest, EachChoiceSaysWhatAndWhereItIs) {
  std::vector<NameMatch> choices = IdentifierChoices("HFD", &database, &fixes, here, DistanceUnit::kNauticalMiles);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].key, "v.HFD");
  EXPECT_EQ(choices[0].kind, "VOR 114.9");
  EXPECT_EQ(choices[0].name, "HARTFORD");
  // The VOR is about 34 nm north and 52 nm east of the position, which gives some 62 nm at a
  // bearing near 57 degrees, nearest to NE.
  EXPECT_EQ(choices[0].distance, "62 nm NE");
  // Without a database (still loading) the pilot's own fixes are offered.
  std::vector<NameMatch> own = IdentifierChoices("B", nullptr, &fixes, GeoPoint(), DistanceUnit::kNauticalMiles);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].ident, "U.BARN");
  // A default GeoPoint is not a valid position, so there is nothing to measure from.
  EXPECT_EQ(own[0].distance, "?");
}

}  // namespace
}  // namespace kestra
