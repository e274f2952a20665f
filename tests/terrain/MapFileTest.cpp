/*
 * Encodes small map sheets, damages some of their bytes, and checks what opening, selecting and
 * drawing give back. The usual path runs from MapSheetData to .map and .elv files in a temporary
 * folder and on to a BaseMapSet; SelectFiles picks the files for an area and scale, and DrawClass
 * hands one class's features to a RecordingSink. Label identifiers recorded there are turned into
 * text by the same set, so it must outlive their use. Other tests cover loading a folder, placing
 * labels and the sheets that the writer refuses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Geodesy.h"
#include "support/TempFolder.h"
#include "terrain/BaseMapFile.h"
#include "terrain/BaseMapSet.h"
#include "terrain/MapFile.h"
#include "terrain/MapFixtures.h"
#include "terrain/MapLabelCollector.h"
#include "terrain/MapLabelText.h"
#include "terrain/MapWriter.h"
#include "terrain/StringReportSink.h"

namespace kestra {
namespace {

using test::RecordingSink;
using test::TempFolder;

void SetU32(std::string& bytes, size_t at, uint32_t v) {
  // Stores the low byte first, as the map format does, and overwrites four bytes in place; the
  // string must already reach to at + 4.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// A sheet with one feature of each kind the tests need: a road with a double label, a lake with an
// island, an elevation band, and two places that differ in their flag. Tests change a copy, and
// several rely on features[0] being the road.
MapSheetData Sample() {
  MapSheetData sheet;
  sheet.region = {-76.5, -72, 39.5, 42};
  sheet.gridColumns = 5;
  sheet.gridRows = 3;
  sheet.maxElevation.assign(15, 1000);
  MapFeatureData road;
  road.featureClass = 2;
  road.rings = {{{-75.0, 40.0}, {-74.5, 40.2}, {-74.0, 40.1}}};
  // The bar separates two names; SplitLabel and the label collector treat them as two labels.
  road.label = "I-78|US-22";
  road.flag = true;
  sheet.features.push_back(road);
  MapFeatureData lake = test::Area(1, -74.6, 40.6, -74.4, 40.8, "Lake Hopatcong");
  lake.rings.push_back(test::Box(-74.55, 40.65, -74.5, 40.7));  // an island
  sheet.features.push_back(lake);
  sheet.features.push_back(test::Band(-75.0, 41.0, -74.0, 41.5, 1800));
  sheet.points = {{"Newark", 40.73, -74.17, true}, {"Morristown", 40.80, -74.48, false}};
  return sheet;
}

// Members are destroyed in reverse order, so the set is gone before the folder that holds its
// files.
struct Opened {
  TempFolder folder;
  BaseMapSet set;
  StringReportSink report;
};

std::unique_ptr<Opened> OpenSample(const MapSheetData& sheet = Sample()) {
  auto o = std::make_unique<Opened>();
  std::string error;
  // EXPECT is used because ASSERT can only return from a void function. After a failure the caller
  // still gets an object, but its set may be empty.
  EXPECT_TRUE(WriteMapFiles(o->folder.File("ny.map"), sheet, error)) << error;
  EXPECT_TRUE(o->set.Add(o->folder.File("ny.map"), o->report, error)) << error;
  return o;
}

TEST(MapFile, HeaderChecks) {
  MapFileBytes good;
  std::string error;
  ASSERT_TRUE(EncodeMapFiles(Sample(), good, error));
  // Returns a changed copy, so each case starts from the same intact bytes and differs in one
  // field.
  auto with = [&](size_t at, uint32_t v) {
    std::string b = good.map;
    SetU32(b, at, v);
    return b;
  };
  std::string zeroRegion = good.map;
  // Bytes 4 to 19 hold the four region edges, after the magic number at 0.
  for (size_t at = 4; at < 20; ++at) zeroRegion[at] = 0;
  MapSheetData v3 = Sample();
  v3.version = 0x00030200;
  MapFileBytes old;
  ASSERT_TRUE(EncodeMapFiles(v3, old, error));

  // The header takes 192 bytes, so 191 is one short of it. A length of 200 keeps the header but
  // only the first two 4-byte entries of the table that follows. Each of these files must be
  // refused when it is opened, not later when it is drawn.
  struct Case {
    const char* name;
    std::string map;
    const char* expected;
  } cases[] = {
      {"shorter than its header", good.map.substr(0, 191), "ny.map: Corrupt or Invalid file"},
      {"wrong magic", with(0, 0x12345679), "ny.map: Corrupt or Invalid file"},
      {"all-zero region", zeroRegion, "ny.map: Corrupt or Invalid file"},
      {"version 3.2", old.map, "ny.map: Wrong version - pls update"},
      {"tables cut off", good.map.substr(0, 200), "ny.map: Corrupt or Invalid file"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("ny.map", c.map);
    // The matching elevation file is present in all cases, which leaves the .map bytes as the only
    // cause of failure.
    folder.Write("ny.elv", good.elevation);
    StringReportSink report;
    std::string text;
    EXPECT_FALSE(BaseMapFile::Open(folder.File("ny.map"), report, text)) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }
  StringReportSink report;
  EXPECT_FALSE(BaseMapFile::Open("/nonexistent/gone.map", report, error));
  EXPECT_EQ(error, "gone.map: Open error");
}

TEST(MapFile, ReportsItsVersion) {
  MapSheetData sheet = Sample();
  sheet.version = mapformat::MakeVersion(4, 1, 7);
  auto o = OpenSample(sheet);
  EXPECT_EQ(o->report.Text(), "\tVersion: 4.1.7\r\n");
}

TEST(MapFile, FeaturesReadBackAsWritten) {
  auto o = OpenSample();
  BaseMapSelection s = o->set.SelectFiles({-76.5, -72, 39.5, 42}, 10);
  ASSERT_EQ(s.passes[0].size(), 1u);
  EXPECT_EQ(s.maxElevation, 1000);

  RecordingSink roads;
  BaseMapSet::DrawClass(s, 0, 2, roads, 0);
  ASSERT_EQ(roads.parts.size(), 1u);
  const auto& road = roads.parts[0];
  EXPECT_TRUE(road.flag);
  ASSERT_EQ(road.values.size(), 6u);
  // Vertices come as longitude and latitude pairs in radians, so indexes 2 and 3 are the second
  // vertex of the road.
  EXPECT_FLOAT_EQ(road.values[2], static_cast<float>(-74.5 * kRadPerDeg));
  EXPECT_FLOAT_EQ(road.values[3], static_cast<float>(40.2 * kRadPerDeg));
  ASSERT_TRUE(road.hasLabel);
  auto [first, second] = SplitLabel(o->set.ReadLabel(road.labelId));
  EXPECT_EQ(first, "I-78");
  EXPECT_EQ(second, "US-22");

  RecordingSink lakes;
  BaseMapSet::DrawClass(s, 0, 1, lakes, 0);
  ASSERT_EQ(lakes.parts.size(), 2u) << "outline and island";
  EXPECT_EQ(lakes.parts[0].part, 0);
  EXPECT_EQ(lakes.parts[1].part, 1);
  // A box is closed by repeating its first corner: 5 vertices of 2 values each.
  EXPECT_EQ(lakes.parts[1].values.size(), 10u);
  EXPECT_EQ(o->set.ReadLabel(lakes.parts[0].labelId), "Lake Hopatcong");

  RecordingSink bands;
  BaseMapSet::DrawClass(s, 0, 4, bands, 0);
  ASSERT_EQ(bands.parts.size(), 1u) << "elevation bands come from the .elv file";
  EXPECT_EQ(bands.parts[0].value, 1800);
  EXPECT_FALSE(bands.parts[0].hasLabel);
}

TEST(MapFile, PointBlocksByLabelFlags) {
  auto o = OpenSample();
  BaseMapSelection s = o->set.SelectFiles({-76.5, -72, 39.5, 42}, 10);
  // Flag 1 offers both places, flag 2 only Newark, whose own flag is set. The places are in no
  // block that 4 or 8 would offer. The order of names is part of the check: the unflagged place
  // comes first.
  struct Case {
    int flags;
    std::vector<std::string> names;
  } cases[] = {
      {0, {}}, {1, {"Morristown", "Newark"}}, {2, {"Newark"}}, {4, {}}, {8, {}},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    BaseMapSet::DrawClass(s, 0, 5, sink, c.flags);
    std::vector<std::string> names;
    // RecordingSink keeps the label identifier as an int; the cast turns it back into the same
    // unsigned value.
    for (const auto& p : sink.pointLabels) names.push_back(o->set.ReadLabel(static_cast<uint32_t>(p.value)));
    EXPECT_EQ(names, c.names) << c.flags;
  }
  RecordingSink outside;
  // The area still meets the file's region, so the file is selected, but both places lie east of
  // -75.5 and have to be left out one by one.
  BaseMapSelection west = o->set.SelectFiles({-76.5, -75.5, 39.5, 42}, 10);
  BaseMapSet::DrawClass(west, 0, 5, outside, 1);
  EXPECT_TRUE(outside.pointLabels.empty()) << "only places inside the area";
}

TEST(MapFile, LabelsArePlacedOncePerIdentifierAndText) {
  MapSheetData sheet = Sample();
  // The same text in another class gets its own identifier, which separates the check for repeated
  // identifiers from the check for repeated texts.
  MapFeatureData river = test::Area(7, -75.5, 40.0, -75.4, 40.1, "Lake Hopatcong");  // same text, other class
  sheet.features.push_back(river);
  auto o = OpenSample(sheet);
  BaseMapSelection s = o->set.SelectFiles({-76.5, -72, 39.5, 42}, 10);
  RecordingSink roads, lakes, rivers;
  BaseMapSet::DrawClass(s, 0, 2, roads, 0);
  BaseMapSet::DrawClass(s, 0, 1, lakes, 0);
  BaseMapSet::DrawClass(s, 0, 7, rivers, 0);
  ASSERT_EQ(roads.parts.size(), 1u);
  ASSERT_EQ(rivers.parts.size(), 1u);
  ASSERT_NE(lakes.parts[0].labelId, rivers.parts[0].labelId);

  MapLabelCollector labels(o->set);
  EXPECT_TRUE(labels.Offer(roads.parts[0].labelId, 100, 200));
  EXPECT_FALSE(labels.Offer(roads.parts[0].labelId, 300, 300)) << "each identifier once";
  EXPECT_TRUE(labels.Offer(lakes.parts[0].labelId, 50, 60));
  EXPECT_FALSE(labels.Offer(rivers.parts[0].labelId, 70, 80)) << "a text already placed";
  labels.OfferText("1800 msl", 10, 20);
  // The road gives two labels, the lake one, the river none and the free text one.
  ASSERT_EQ(labels.Labels().size(), 4u);
  // Text and position are compared together. The two names of the road move 25 apart from the
  // offered point in both directions, (100, 200) giving (125, 175) and (75, 225), so that they do
  // not cover each other.
  auto at = [&](size_t i) { return std::tuple(labels.Labels()[i].text, labels.Labels()[i].x, labels.Labels()[i].y); };
  EXPECT_EQ(at(0), std::tuple(std::string("I-78"), 125, 175)) << "first name right and up";
  EXPECT_EQ(at(1), std::tuple(std::string("US-22"), 75, 225)) << "second name left and down";
  EXPECT_EQ(at(2), std::tuple(std::string("Lake Hopatcong"), 50, 60));
  EXPECT_EQ(at(3), std::tuple(std::string("1800 msl"), 10, 20));
}

TEST(MapFile, LabelTextsStopAt127Bytes) {
  MapSheetData sheet = Sample();
  // 126 bytes is the longest label the writer accepts; 127 is refused in
  // WriterRefusesWhatTheFormatCannotHold.
  sheet.features[0].label = std::string(126, 'x');
  auto o = OpenSample(sheet);
  RecordingSink sink;
  BaseMapSelection s = o->set.SelectFiles({-76.5, -72, 39.5, 42}, 10);
  BaseMapSet::DrawClass(s, 0, 2, sink, 0);
  ASSERT_EQ(sink.parts.size(), 1u);
  EXPECT_EQ(o->set.ReadLabel(sink.parts[0].labelId), std::string(126, 'x'));
  // An identifier that belongs to no loaded file reads as an empty text instead of failing.
  EXPECT_EQ(o->set.ReadLabel(5u << 25), "") << "no such file in the set";
}

// Offsets of the first record of a class's section in an encoded file.
size_t SectionOf(const std::string& bytes, int featureClass) {
  // The table of sections starts at byte 192 with 4 bytes per class, so class 3 has its entry at
  // 204. The top byte is widened before the shift, since 128 or more shifted by 24 would not fit
  // an int.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 192 + featureClass * 4;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<size_t>(p[3]) << 24;
}

// Each case breaks one count or offset of class 3 in a file whose header stays valid. Damage to
// the whole section loses all three roads, while damage to one record loses only that road and the
// other two are still drawn.
TEST(MapFile, HostileSectionsFindNothingAndNeverReadOutside) {
  MapSheetData sheet;
  sheet.region = {0, 2, 0, 2};
  sheet.spatialIndex = false;  // so that the last feature's vertices end the file
  for (int i = 0; i < 3; ++i) {
    MapFeatureData road;
    road.featureClass = 3;
    road.rings = {{{0.1 + i * 0.5, 0.5}, {0.3 + i * 0.5, 0.7}}};
    sheet.features.push_back(road);
  }
  MapFileBytes good;
  std::string error;
  ASSERT_TRUE(EncodeMapFiles(sheet, good, error));
  size_t section = SectionOf(good.map, 3);
  // A section is a 4-byte feature count followed by 28-byte records, so this is the record with
  // index 1. Its offsets 20 and 24 point to the rings block and the vertex data.
  size_t record1 = section + 4 + 28;
  auto with = [&](size_t at, uint32_t v) {
    std::string b = good.map;
    SetU32(b, at, v);
    return b;
  };
  struct Case {
    const char* name;
    std::string map;
    size_t features;
  } cases[] = {
      {"intact", good.map, 3},
      {"huge count", with(section, 0x7FFFFFFF), 0},
      {"section past the end", with(192 + 3 * 4, 0xFFFFFFF0), 0},
      {"vertex data past the end", with(record1 + 24, static_cast<uint32_t>(good.map.size() - 2)), 2},
      {"vertex count past the end", [&] {
         std::string b = good.map;
         // Three bytes of the offset are enough, because the test file is far smaller than 16 MB.
         const auto* p = reinterpret_cast<const unsigned char*>(b.data()) + record1 + 24;
         size_t data = p[0] | p[1] << 8 | p[2] << 16;
         // With two 4-byte values per vertex this count stands for 2^33 bytes, which becomes 0 in
         // 32-bit arithmetic, so a length check done in 32 bits would pass it.
         SetU32(b, data, 0x40000000);
         return b;
       }(), 2},
      {"rings block past the end", with(record1 + 20, 0xFFFF0000), 2},
      {"truncated file", good.map.substr(0, good.map.size() - 8), 2},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("h.map", c.map);
    BaseMapSet set;
    StringReportSink report;
    // Adding succeeds even for the damaged files, and with no .elv file beside them: sections are
    // judged when they are read, not when the file is added.
    ASSERT_TRUE(set.Add(folder.File("h.map"), report, error)) << c.name << ": " << error;
    RecordingSink sink;
    BaseMapSelection s = set.SelectFiles({0, 2, 0, 2}, 20);
    BaseMapSet::DrawClass(s, 0, 3, sink, 0);
    EXPECT_EQ(sink.Outlines().size(), c.features) << c.name;
  }
}

// Puts five maps in one folder: an ordinary one, a high-resolution one, one of an old version, one
// that is no map, and one whose name starts with an underscore. The last is left out without an
// error and is not counted in the progress.
TEST(MapFile, LoadSkipsBadFilesAndReportsThem) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("good.map"), Sample(), error));
  MapSheetData old = Sample();
  old.version = 0x00030000;
  ASSERT_TRUE(WriteMapFiles(folder.File("old.map"), old, error));
  folder.Write("junk.map", "not a map");
  ASSERT_TRUE(WriteMapFiles(folder.File("_aside.map"), Sample(), error));
  HiMapData hi;
  hi.west = -75;
  hi.east = -74;
  hi.south = 40;
  hi.north = 41;
  hi.tiles[{0, 0}] = MapSheetData{};
  ASSERT_TRUE(WriteHiMapFiles(folder.File("detail.hi.map"), hi, error)) << error;

  // Returning true lets the load go on. The index counts from 0 and the bad files are included, so
  // the last call is 3 of 4 although only two files load.
  struct Recorder : MapProgressSink {
    bool Progress(const std::string& text, int index, int count) override {
      seen.push_back(text + " " + std::to_string(index) + "/" + std::to_string(count));
      return true;
    }
    std::vector<std::string> seen;
  } progress;
  BaseMapSet set;
  StringReportSink report;
  std::string summary = set.Load(folder.Path(), &progress, report);
  // The summary gives the number loaded and then one line for each file that failed, in name
  // order.
  EXPECT_EQ(summary, "Map-files Loaded: 2\njunk.map: Corrupt or Invalid file\nold.map: Wrong version - pls update");
  EXPECT_EQ(progress.seen, (std::vector<std::string>{"Map file detail.hi.map 0/4", "Map file good.map 1/4",
                                                     "Map file junk.map 2/4", "Map file old.map 3/4"}));
  ASSERT_EQ(set.FileCount(), 2u);
  EXPECT_TRUE(set.File(0).IsHiRes()) << "high-resolution files load first";
  EXPECT_NE(report.Text().find("junk.map\r\n\tjunk.map: Corrupt or Invalid file\r\n"), std::string::npos);
  EXPECT_NE(report.Text().find("\told.map: Wrong version - pls update\r\n"), std::string::npos);

  BaseMapSelection s = set.SelectFiles({-75, -74, 40, 41}, 5);
  // The ordinary and the high-resolution file cover the same area, and each pass of the selection
  // has to find one.
  EXPECT_TRUE(BaseMapSet::HasFiles(s, 0));
  EXPECT_TRUE(BaseMapSet::HasFiles(s, 1));
}

TEST(MapFile, WriterRefusesWhatTheFormatCannotHold) {
  // Takes the change as a function and applies it to a fresh sample, so each case has one fault
  // and the expected message can only come from it.
  auto with = [](auto change) {
    MapSheetData sheet = Sample();
    change(sheet);
    return sheet;
  };
  struct Case {
    const char* name;
    MapSheetData sheet;
    const char* error;
  } cases[] = {
      {"class 16", with([](MapSheetData& s) { s.features[0].featureClass = 16; }), "Feature class out of range"},
      {"no vertices", with([](MapSheetData& s) { s.features[0].rings.clear(); }), "Feature without vertices"},
      {"grid size", with([](MapSheetData& s) { s.gridRows = 4; }), "Elevation grid size does not match"},
      {"127-byte label", with([](MapSheetData& s) { s.features[0].label = std::string(127, 'x'); }),
       "Label text too long"},
      {"place without name", with([](MapSheetData& s) { s.points[0].label.clear(); }), "Point without a label"},
  };
  for (const Case& c : cases) {
    MapFileBytes bytes;
    std::string error;
    EXPECT_FALSE(EncodeMapFiles(c.sheet, bytes, error)) << c.name;
    // Looks for the message at the start of the text only, which allows the writer to add details
    // after it. For the grid case, 5 x 4 cells no longer match the 15 values.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
  }
  HiMapData hi;
  hi.west = 0;
  hi.east = 1;
  hi.south = 0;
  hi.north = 1;
  hi.tiles[{4, 0}] = MapSheetData{};  // four columns per degree: 0 to 3
  MapFileBytes bytes;
  std::string error;
  EXPECT_FALSE(EncodeHiMapFiles(hi, bytes, error));
  EXPECT_EQ(error, "Tile outside the region");
}

TEST(MapFile, LoadStopsWhenAsked) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("a.map"), Sample(), error));
  ASSERT_TRUE(WriteMapFiles(folder.File("b.map"), Sample(), error));
  struct Stop : MapProgressSink {
    // Accepts the first file and refuses the second. The question comes before the file is read,
    // so b.map is not loaded and the summary counts 1 with no errors listed.
    bool Progress(const std::string&, int index, int) override { return index == 0; }
  } stop;
  BaseMapSet set;
  StringReportSink report;
  EXPECT_EQ(set.Load(folder.Path(), &stop, report), "Map-files Loaded: 1\n");
}

}  // namespace
}  // namespace kestra
