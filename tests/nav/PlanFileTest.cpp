/*
 * Checks how flight plans are read from and written to text files. The file name decides the
 * format: an .fp text goes to the route builder, while a .txt export is first turned into .fp
 * files beside it, of which plan 0 is loaded. Waypoints are looked up among a few known records
 * and the fixes a plan brings itself. Errors come back as text, with an empty string for success.
 * Saving writes known records by key and adds coordinates for the plan's own fixes.
 */
#include "nav/PlanFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "navdb/FixRecord.h"
#include "nav/RouteText.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// The fixture is itself the record service, so the route builder asks this small table instead of
// a database. Both conversions return their argument, so true and magnetic are the same here.
class PlanFileTest : public ::testing::Test, public RecordService {
 protected:
  void SetUp() override {
    Add("a.KXYZ", 41, -74);
    Add("v.ABC", 41.5, -73.5);
    Add("f.DEF", 42, -73);
    Add("a.KHPN", 41.067, -73.708);
  }
  void Add(const std::string& key, double lat, double lon) {
    auto fix = std::make_unique<FixRecord>();
    fix->SetKey(key);
    fix->position = Deg(lat, lon);
    records[key] = std::move(fix);
  }
  const NavRecord* LookupRecord(std::string_view key) override {
    auto it = records.find(std::string(key));
    if (it != records.end()) return it->second.get();
    if (const NavRecord* fix = planFixes.Find(key)) return fix;
    return nullptr;
  }
  double TrackMagnetic(double t) const override { return t; }
  double TrueFromMagnetic(double m) const override { return m; }

  std::string Load(const std::string& path) {
    return PlanFile::Read(
        path, [this](std::string_view k) { return LookupRecord(k); },
        [this](const std::string& text) {
          return SetRouteText(plan, text, false, true, false, true, *this, planFixes);
        });
  }
  std::string Save() {
    // A position makes the writer add coordinates after the key; the empty result for a known
    // record leaves the key alone.
    return PlanFile::WriteText(*plan, [this](const std::string& key) -> std::optional<GeoPoint> {
      if (const NavRecord* fix = planFixes.Find(key)) return fix->position;
      return std::nullopt;
    });
  }

  test::TempFolder dir;
  std::map<std::string, std::unique_ptr<NavRecord>> records;
  PlanFixes planFixes;
  // Entries point at records, so plan is declared last and therefore destroyed before their
  // owners.
  std::unique_ptr<FlightPlan> plan;
};

TEST_F(PlanFileTest, SavesKeysSuffixesAndOwnFixPositionsAndLoadsThemBack) {
  // The comment, the blank line and the mixed line ends do not survive saving. HOME has no prefix
  // but brings coordinates, so it becomes a fix of the plan with the key f.HOME.
  dir.Write("trip.fp", "a.KXYZ@45\r\n; a comment\r\nv.ABC@45.5\n\nHOME 40.5 -73.25\r\n");
  ASSERT_EQ(Load(dir.File("trip.fp")), "");
  ASSERT_EQ(plan->Count(), 3u);
  std::string saved = Save();
  EXPECT_EQ(saved, "a.KXYZ@45\r\nv.ABC@45.5\r\nf.HOME 40.500000 -73.250000\r\n");
  dir.Write("again.FP", saved);
  ASSERT_EQ(Load(dir.File("again.FP")), "");
  EXPECT_EQ(Save(), saved);
  EXPECT_EQ(plan->EntryAt(2).record->position, Deg(40.5, -73.25));
}

TEST_F(PlanFileTest, ReadsLinesEndedByCrOrLfOrCrLf) {
  const char* texts[] = {
      "a.KHPN@45\rv.ABC\rf.DEF\r",
      "a.KHPN@45\nv.ABC\nf.DEF",
      "a.KHPN@45\r\nv.ABC\r\nf.DEF\r\n",
      "a.KHPN@45\r\nv.ABC\rf.DEF\n",
  };
  for (const char* text : texts) {
    dir.Write("ends.fp", text);
    ASSERT_EQ(Load(dir.File("ends.fp")), "") << testing::PrintToString(text);
    ASSERT_EQ(plan->Count(), 3u) << testing::PrintToString(text);
    EXPECT_EQ(plan->EntryAt(0).altitude, 4500);
    EXPECT_EQ(plan->EntryAt(2).id, "f.DEF");
  }
}

TEST_F(PlanFileTest, FliteStarTypeLettersGiveTheKeyPrefix) {
  // The database knows f.DEF but no bare DEF: only the fix letters find it.
  const struct {
    char type;
    const char* line;
  } cases[] = {
      {'i', "f.DEF\r\n"},
      {'?', "f.DEF\r\n"},
      {'f', "f.F-DEF 42.000000 -73.000000\r\n"},
      {'x', "f.F-DEF 42.000000 -73.000000\r\n"},
  };
  for (const auto& c : cases) {
    // The place equals that of f.DEF, so the type letter alone makes the difference: i and ? give
    // the known key, while f and x give a fix of the plan's own, named with F- and written with
    // coordinates.
    dir.Write("types.txt", std::string("FPL 0\r\nFWP p ") + c.type + " DEF N 42 0.0 W 73 0.0 0\r\n");
    ASSERT_EQ(Load(dir.File("types.txt")), "") << c.type;
    EXPECT_EQ(dir.Read("types.fp"), c.line) << c.type;
  }
}

TEST_F(PlanFileTest, TheNameDecidesTheFormat) {
  dir.Write("plan.dat", "a.KXYZ\r\n");
  EXPECT_EQ(Load(dir.File("plan.dat")), "Unsupported file-type!");
  EXPECT_EQ(Load(dir.File("missing.fp")), "Invalid format!");
  dir.Write("bad.fp", "a.KXYZ\r\nNOWHERE\r\n");
  EXPECT_EQ(Load(dir.File("bad.fp")), "NOWHERE navaid not found!");
  EXPECT_FALSE(plan);
  // FF FE marks little-endian UTF-16, in which each of these ASCII characters is followed by a
  // zero byte, so the text must be converted before its lines are read.
  std::string wide = "\xFF\xFE";
  for (char c : std::string("a.KXYZ\r\nv.ABC\r\n")) wide += std::string{c, '\0'};
  dir.Write("wide.fp", wide);
  ASSERT_EQ(Load(dir.File("wide.fp")), "");
  EXPECT_EQ(plan->Count(), 2u);
}

TEST_F(PlanFileTest, FliteStarPlansBecomeFpFilesBesideIt) {
  dir.Write("trip.Txt",
            "# exported\r\n"
            "FPL 0\r\n"
            "FWP p a KHPN N 41 4.02 W 73 42.48 0\r\n"
            "FWP p v ABC N 41 30.0 W 73 30.0 4500\r\n"
            "FWP u ? MYPT S 33 52.5 E 151 12.0 0\r\n"
            "FWP p i DEF N 42 12.0 W 73 0.0 0\r\n"  // 12 nm from the database's DEF
            "something else\r\n"
            "FPL 1\r\n"
            "FWP p a KXYZ N 41 0.0 W 74 0.0 1200\r\n");
  ASSERT_EQ(Load(dir.File("trip.Txt")), "");
  // Minutes become decimal degrees: S 33 52.5 is -33.875 and N 42 12.0 is 42.2, too far from the
  // known DEF at 42 to be taken for it. An altitude of 0 writes no suffix, and 4500 becomes @45.0.
  EXPECT_EQ(dir.Read("trip.fp"),
            "a.KHPN\r\nv.ABC@45.0\r\nf.F-MYPT -33.875000 151.200000\r\nf.F-DEF 42.200000 -73.000000\r\n");
  EXPECT_EQ(dir.Read("trip_1.fp"), "a.KXYZ@12.0\r\n");
  ASSERT_TRUE(plan);
  ASSERT_EQ(plan->Count(), 4u);
  EXPECT_EQ(plan->EntryAt(1).altitude, 4500);
  EXPECT_EQ(plan->EntryAt(2).id, "f.F-MYPT") << "an unknown user waypoint is a system fix under its own key";
  EXPECT_EQ(plan->EntryAt(3).id, "f.F-DEF");
}

TEST_F(PlanFileTest, FliteStarFailures) {
  dir.Write("only1.txt", "FPL 1\r\nFWP p a KXYZ N 41 0.0 W 74 0.0 0\r\n");
  // Loading goes on with the file of plan 0, so a text holding just plan 1 fails although its
  // conversion succeeded.
  EXPECT_EQ(Load(dir.File("only1.txt")), "Invalid format!") << "only only1_1.fp is written";
  EXPECT_TRUE(std::filesystem::exists(dir.File("only1_1.fp")));
  dir.Write("noplan.txt", "FWP p a KXYZ N 41 0.0 W 74 0.0 0\r\n");
  EXPECT_EQ(Load(dir.File("noplan.txt")), "Invalid format!");
  dir.Write("short.txt", "FPL 0\r\nFWP p a KXYZ N 41\r\n");
  EXPECT_EQ(Load(dir.File("short.txt")), "Invalid format!");
  dir.Write("nonumber.txt", "FPL x\r\n");
  EXPECT_EQ(Load(dir.File("nonumber.txt")), "Invalid format!");
  std::string junk(20000, 'A');
  dir.Write("junk.txt", "FPL 0\r\nFWP p a " + junk + " N 1 1 W 1 1 0\r\n");
  EXPECT_EQ(Load(dir.File("junk.txt")), "Invalid format!") << "an identifier too long to read";
  // Places off the earth, minutes of 60 or more.
  for (const char* waypoint : {"u ? X N 91 0.0 W 74 0.0 0", "u ? X N 41 0.0 W 181 0.0 0", "u ? X N 41 60.0 W 74 0.0 0",
                               "u ? X N 41 1e308 W 74 0.0 0", "u ? X N 41 -5 W 74 0.0 0"}) {
    // Negative minutes would leave the place within the degree limits, so the minutes need a range
    // check of their own, from 0 to below 60.
    dir.Write("far.txt", std::string("FPL 0\r\nFWP ") + waypoint + "\r\n");
    EXPECT_EQ(Load(dir.File("far.txt")), "Invalid format!") << waypoint;
  }
}

// A plan's own fixes and altitudes are checked: a place off the earth or an altitude no
// aircraft flies at is refused with what the value may be, and nothing of the plan is kept.
TEST_F(PlanFileTest, ImpossiblePositionsAndAltitudesAreRefusedWithTheirRange) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Comparisons with nan are false, so a check that asks whether a value lies outside the range
  // would let it through; it has to ask whether the value lies inside. The suffix counts hundreds
  // of feet, so @-100 is -10000 ft and is refused.
  const Case cases[] = {
      {"f.F-1 91.000000 -73.000000", "F-1: Latitude must be from -90 to 90 degrees."},
      {"f.F-1 1e308 -73.000000", "F-1: Latitude must be from -90 to 90 degrees."},
      {"f.F-1 41.000000 -181.000000", "F-1: Longitude must be from -180 to 180 degrees."},
      {"f.F-1 nan -73.000000", "F-1: Latitude must be from -90 to 90 degrees."},
      {"f.F-1 north west", "F-1: Invalid position 'north west'."},
      {"a.KXYZ@1e308", "KXYZ: Altitude must be from -2000 to 60000 ft."},
      {"a.KXYZ@999999", "KXYZ: Altitude must be from -2000 to 60000 ft."},
      {"f.F-1@-100 41.000000 -73.000000", "F-1: Altitude must be from -2000 to 60000 ft."},
  };
  for (const Case& c : cases) {
    dir.Write("bad.fp", std::string("a.KHPN\r\n") + c.line + "\r\n");
    EXPECT_EQ(Load(dir.File("bad.fp")), c.error) << c.line;
    EXPECT_EQ(plan, nullptr) << c.line;
  }
  // The limits themselves are allowed: @600 is 60000 ft and @-20 is -2000 ft, beside latitude 90
  // and longitude -180.
  dir.Write("edges.fp", "f.F-1@600 90.000000 -180.000000\r\na.KXYZ@-20\r\n");
  EXPECT_EQ(Load(dir.File("edges.fp")), "");
}

// An identifier from a file is quoted short and printable: not 3 MB of it, not raw binary,
// and not cut at a NUL byte.
TEST_F(PlanFileTest, AnUnknownIdentifierIsQuotedShortAndPrintable) {
  dir.Write("huge.fp", "a." + std::string(3 << 20, 'Q') + "\r\n");
  EXPECT_EQ(Load(dir.File("huge.fp")), "Q" + std::string(31, 'Q') + "... navaid not found!");
  // The length is given because a plain conversion would stop at the NUL. 14 bytes reach the CR,
  // which is enough to end the line, and each of the four unprintable bytes is quoted as a
  // question mark.
  dir.Write("binary.fp", std::string("a.AB\0\x01\xff\x1b[2JCD\r\n", 14));
  EXPECT_EQ(Load(dir.File("binary.fp")), "AB????[2JCD navaid not found!");
}

}  // namespace
}  // namespace kestra
