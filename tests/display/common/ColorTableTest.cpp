/*
 * Checks how a colour scheme gets from a selector or a scheme file into ColorTable and out again
 * by key. A load replaces the former scheme: a built-in selector brings its own values, while any
 * other name is looked up along a semicolon-separated folder list and its parsed lines are laid
 * over the Default colours. A name that leads to no usable file ends in plain Default.
 * SchemeChoice works on top of this, listing what can be loaded, finding the stored selection in
 * that list, and storing and loading a new one.
 */
#include "display/common/ColorTable.h"

#include <gtest/gtest.h>

#include <set>

#include "display/common/SchemeChoice.h"
#include "display/common/SchemeFileReader.h"
#include "display/SettingsFixture.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// Default's geo.water. The file tests write other values for this key, so seeing this one again
// shows that a file was not used or that its values were cleared.
constexpr RgbColor kDefaultWater{102, 153, 255};

// Widens text to little-endian UTF-16 by putting a zero byte after each character, which is right
// for ASCII input only. For example "a" becomes 61 00, or FF FE 61 00 with the mark.
std::string Utf16(const std::string& text, bool byteOrderMark) {
  std::string out = byteOrderMark ? std::string("\xFF\xFE", 2) : std::string();
  for (char c : text) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

TEST(BuiltInSchemesTest, FortyThreeDistinctKeysWithTheirDayAndNightValues) {
  std::set<std::string> keys;
  // The set drops duplicates, so a key listed twice would make the size fall short of
  // kColorKeyCount.
  for (const BuiltInColor& c : BuiltInColors()) keys.insert(c.key);
  EXPECT_EQ(keys.size(), kColorKeyCount);

  ColorTable table;
  EXPECT_EQ(table.Entries().size(), kColorKeyCount);
  EXPECT_EQ(table.GetSchemeColor("geo.land"), (RgbColor{238, 232, 170}));
  EXPECT_EQ(table.GetSchemeColor("nav.header.background"), (RgbColor{0, 255, 255}));
  table.Load("<Night-Flight>", "");
  EXPECT_EQ(table.GetSchemeColor("geo.land"), (RgbColor{0, 0, 0}));
  // Dimmed for a dark-adapted eye, still 4.5:1 against the night's black backings.
  EXPECT_EQ(table.GetSchemeColor("hsi.numeral"), (RgbColor{121, 121, 121}));
  EXPECT_EQ(table.GetSchemeColor("map.info.background"), (RgbColor{0, 0, 40}));
  // An unknown key reads as black instead of failing, so a misspelt key shows up only as a wrong
  // colour.
  EXPECT_EQ(table.GetSchemeColor("no.such.key"), (RgbColor{0, 0, 0}));
}

TEST(BuiltInSchemesTest, SnapshotKeepsItsSchemeAcrossAReload) {
  ColorTable table;
  // The snapshot shares ownership of the entries, so Load has to put a new set in place rather
  // than write into the one already handed out. The old white background stays readable through it
  // while the table answers black.
  std::shared_ptr<const SchemeEntries> before = table.Snapshot();
  table.Load("<Night-Flight>", "");
  EXPECT_EQ(ColorTable::ColorIn(*before, "map.background"), (RgbColor{255, 255, 255}))
      << "a frame being built keeps the scheme it started with";
  EXPECT_EQ(table.GetSchemeColor("map.background"), (RgbColor{0, 0, 0}));
}

TEST(BuiltInSchemesTest, Default2ReplacesSevenValuesAndCopiesTheTerrainWarnings) {
  ColorTable table;
  table.Load("<Default2>", "");
  EXPECT_EQ(table.GetSchemeColor("map.vor"), (RgbColor{255, 255, 255}));
  EXPECT_EQ(table.GetSchemeColor("geo.land"), (RgbColor{0, 192, 128}));
  EXPECT_EQ(table.GetSchemeColor("geo.populated"), (RgbColor{238, 232, 170}));
  EXPECT_EQ(table.GetSchemeColor("map.airport"), (RgbColor{153, 0, 204}));
  EXPECT_EQ(table.GetSchemeColor("map.obs.danger"), table.GetSchemeColor("geo.topo.danger"));
  EXPECT_EQ(table.GetSchemeColor("map.obs.caution"), table.GetSchemeColor("geo.topo.warning"));
  // Equality alone would also hold if both keys were missing, as both would read as black. This
  // value pins the pair.
  EXPECT_EQ(table.GetSchemeColor("map.obs.caution"), (RgbColor{255, 204, 0}));
  EXPECT_EQ(table.GetSchemeColor("hsi.bearing"), (RgbColor{255, 102, 0}));
  EXPECT_EQ(table.GetSchemeColor("geo.water"), kDefaultWater) << "other keys keep Default";
}

TEST(BuiltInSchemesTest, NightSelectorInOtherCaseIsAFileNameAndFallsBackToDefault) {
  test::TempFolder data;
  ColorTable table;
  // Night is loaded first so that the day value of geo.land below proves a real return to Default.
  // The folder is empty, so the lower-case name finds no file.
  table.Load("<Night-Flight>", data.Path());
  table.Load("<night-flight>", data.Path());
  EXPECT_EQ(table.GetSchemeColor("geo.land"), (RgbColor{238, 232, 170}));
}

// One input line and what it should yield; key and color count only where sets is true.
struct LineCase {
  const char* line;
  bool sets;
  const char* key;
  RgbColor color;
};

// GoogleTest finds this overload through the namespace of LineCase and shows the line itself in a
// failure, not the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class SchemeLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SchemeLineTest, ParsesKeyAndValue) {
  const LineCase& c = GetParam();
  std::string key;
  RgbColor color{1, 2, 3};
  ASSERT_EQ(SchemeFileReader::ParseLine(c.line, key, color), c.sets) << c.line;
  // For a refused line the test makes no demand on what key and color hold afterwards.
  if (!c.sets) return;
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(color, c.color) << c.line;
}

// Decimal parts keep only their low eight bits instead of being clamped: 300 - 256 = 44, -1 gives
// 255, 256 gives 0 and 511 gives 255. A semicolon ends the useful text, so one in front of the
// equals sign leaves no assignment. Keys outside the built-in set are accepted too.
INSTANTIATE_TEST_SUITE_P(
    Lines, SchemeLineTest,
    ::testing::Values(LineCase{"geo.water=0,0,255", true, "geo.water", {0, 0, 255}},
                      LineCase{"  map.grid =  808080 ; grey", true, "map.grid", {128, 128, 128}},
                      LineCase{"map.grid=300,0,0", true, "map.grid", {44, 0, 0}},
                      LineCase{"map.grid=-1,256,511", true, "map.grid", {255, 0, 255}},
                      LineCase{"map.track=FF8000", true, "map.track", {255, 128, 0}},
                      LineCase{"map.track=0xff8000", true, "map.track", {255, 128, 0}},
                      LineCase{"map.track= 1, 2, 3", true, "map.track", {1, 2, 3}},
                      // "%d,%d,%d" stops at a blank before a comma; the hex reading takes "1".
                      LineCase{"map.track=1 ,2,3", true, "map.track", {0, 0, 1}},
                      LineCase{"my.own.key=10,20,30", true, "my.own.key", {10, 20, 30}},
                      LineCase{"; map.grid=1,2,3", false, "", {}},
                      LineCase{"map.grid ; =1,2,3", false, "", {}},
                      LineCase{"map.grid 1,2,3", false, "", {}},
                      LineCase{"map.grid=grey", false, "", {}},
                      LineCase{"map.grid=", false, "", {}}));

TEST(SchemeFileReaderTest, OverridesOnlyTheNamedKeysLaterLinesWin) {
  SchemeEntries table;
  StoreDayColors(table);
  // The input mixes a blank line, a line without an equals sign and a repeated key; the first two
  // are skipped without ending the parse. The value 101010 is read as hex, hence 16 and not 10 in
  // each channel.
  SchemeFileReader::ParseBytes("geo.water=0,0,1\r\n\r\njunk\r\ngeo.water = 0,0,255\r\nmap.grid=101010", table);
  EXPECT_EQ(table["geo.water"], (RgbColor{0, 0, 255}));
  EXPECT_EQ(table["map.grid"], (RgbColor{16, 16, 16})) << "a last line without line end counts";
  EXPECT_EQ(table["geo.land"], (RgbColor{238, 232, 170}));
  EXPECT_EQ(table.size(), kColorKeyCount);
}

TEST(SchemeFileReaderTest, Utf16WithAndWithoutByteOrderMarkReadsLike8BitText) {
  const std::string text = "; night\r\nmap.grid=808080\r\ngeo.water=0,0,255\r\n";
  SchemeEntries narrow, withMark, withoutMark;
  SchemeFileReader::ParseBytes(text, narrow);
  SchemeFileReader::ParseBytes(Utf16(text, true), withMark);
  SchemeFileReader::ParseBytes(Utf16(text, false), withoutMark);
  // The tables start empty, so two entries mean that the comment line added none.
  EXPECT_EQ(narrow.size(), 2u);
  EXPECT_EQ(withMark, narrow);
  EXPECT_EQ(withoutMark, narrow);
  // The literal is split because \xFE followed directly by "a" would be read as one longer hex
  // escape. The length 5 is given because the text holds a zero byte; after the mark come 61 00
  // and a lone 62.
  EXPECT_EQ(SchemeFileReader::DecodeText(std::string("\xFF\xFE" "a\0b", 5)), "a")
      << "an odd trailing byte of wide text is dropped";
}

// Gives each test two new folders, joined in search order with first ahead of second.
class SchemeFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return first.Path() + ";" + second.Path(); }
  test::TempFolder first;
  test::TempFolder second;
};

TEST_F(SchemeFileTest, FileOfOneLineGivesBlueWaterAndDefaultElsewhere) {
  // The file lies in the second folder and is asked for in another letter case, so the lookup must
  // go past the empty first folder and ignore case.
  second.Write("Blue.SCM", "geo.water=0,0,255\n");
  ColorTable table;
  table.Load("blue.scm", Path());
  EXPECT_EQ(table.GetSchemeColor("geo.water"), (RgbColor{0, 0, 255}));
  EXPECT_EQ(table.GetSchemeColor("map.airport"), (RgbColor{204, 0, 0}));
  table.Load("<Default>", Path());
  EXPECT_EQ(table.GetSchemeColor("geo.water"), kDefaultWater) << "a reload starts from a clear table";
}

TEST_F(SchemeFileTest, FirstFolderWinsAndUnderscoreNamesAreNeverUsed) {
  first.Write("Mine.SCM", "geo.water=1,1,1\n");
  second.Write("Mine.SCM", "geo.water=2,2,2\n");
  // This file exists and has its own water colour, so getting Default below means that the name
  // was refused, not that the file was missing.
  first.Write("_Hidden.SCM", "geo.water=3,3,3\n");
  ColorTable table;
  table.Load("Mine.SCM", Path());
  EXPECT_EQ(table.GetSchemeColor("geo.water"), (RgbColor{1, 1, 1}));
  table.Load("_Hidden.SCM", Path());
  EXPECT_EQ(table.GetSchemeColor("geo.water"), kDefaultWater);
  table.Load("Missing.SCM", Path());
  EXPECT_EQ(table.GetSchemeColor("geo.water"), kDefaultWater);
}

TEST_F(SchemeFileTest, FileOf20480BytesIsRefusedOneByteLessIsRead) {
  // The setting comes first and blanks fill the rest, so a file that is read at all turns the
  // water blue. The size must be at least the 18 bytes of that line, or the unsigned subtraction
  // wraps.
  auto padded = [](size_t size) {
    std::string text = "geo.water=0,0,255\n";
    text.append(size - text.size(), ' ');
    return text;
  };
  first.Write("Long.SCM", padded(SchemeFileReader::kMaxFileBytes));
  first.Write("Fits.SCM", padded(SchemeFileReader::kMaxFileBytes - 1));
  ColorTable table;
  table.Load("Long.SCM", Path());
  EXPECT_EQ(table.GetSchemeColor("geo.water"), kDefaultWater);
  table.Load("Fits.SCM", Path());
  EXPECT_EQ(table.GetSchemeColor("geo.water"), (RgbColor{0, 0, 255}));
}

TEST_F(SchemeFileTest, LoadColorSchemeReadsTheSchemeSetting) {
  test::SettingsFixture settings;
  settings.store.SetString("Options", "SchemeFile", "<Night-Flight>", true);
  ColorTable table;
  table.LoadColorScheme(settings.store);
  // The background is white by day, so black here shows that the stored selector was followed.
  EXPECT_EQ(table.GetSchemeColor("map.background"), (RgbColor{0, 0, 0}));
}

TEST_F(SchemeFileTest, ChoiceListsBuiltInsThenFilesAndSelectsByPrefixIgnoringCase) {
  first.Write("Dusk.scm", "geo.water=1,1,1\n");
  second.Write("DUSK.SCM", "");
  second.Write("Alpine.SCM", "");
  second.Write("notes.txt", "");
  std::vector<std::string> entries = SchemeChoice::Entries(Path());
  // Folder order ranks above the alphabet, so Dusk precedes Alpine. DUSK.SCM is left out as a
  // repeat of Dusk.scm in another case, and notes.txt for its extension.
  EXPECT_EQ(entries, (std::vector<std::string>{"<Default>", "<Default2>", "<Night-Flight>", "Dusk.scm",
                                               "Alpine.SCM"}));
  EXPECT_EQ(SchemeChoice::SelectedIndex(entries, ""), 0u);
  EXPECT_EQ(SchemeChoice::SelectedIndex(entries, "<night-flight>"), 2u);
  // This text begins both of the first two entries, and the earlier one wins. A name that matches
  // nothing, like Gone.SCM below, also gives index 0.
  EXPECT_EQ(SchemeChoice::SelectedIndex(entries, "<Default"), 0u);
  EXPECT_EQ(SchemeChoice::SelectedIndex(entries, "alpine.scm"), 4u);
  EXPECT_EQ(SchemeChoice::SelectedIndex(entries, "Gone.SCM"), 0u);
}

TEST_F(SchemeFileTest, ApplyingAChoiceStoresAndReloadsOnlyWhenItDiffersIgnoringCase) {
  first.Write("Dusk.SCM", "geo.water=1,1,1\n");
  test::SettingsFixture settings;
  settings.store.SetString("Options", "SchemeFile", "<night-flight>", true);
  ColorTable table;
  // The comparison is with the stored setting, not with what the table holds: this table has not
  // loaded the night scheme, yet nothing is done. The stored spelling stays as it was.
  EXPECT_FALSE(SchemeChoice::Apply(settings.store, table, "<Night-Flight>", Path()));
  EXPECT_EQ(settings.store.GetString("Options", "SchemeFile", ""), "<night-flight>");

  EXPECT_TRUE(SchemeChoice::Apply(settings.store, table, "Dusk.SCM", Path()));
  EXPECT_EQ(table.GetSchemeColor("geo.water"), (RgbColor{1, 1, 1}));
  EXPECT_NE(settings.dir.Read("kestra.ini").find("Options.SchemeFile=Dusk.SCM"), std::string::npos)
      << "the choice is written to kestra.ini";
}

}  // namespace
}  // namespace kestra
