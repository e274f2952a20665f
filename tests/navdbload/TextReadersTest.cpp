/*
 * Checks how the text readers turn bytes into lines, and lines into navigation records, airport
 * details and report text. Line cutting is tested through a small recording subclass of
 * LineFileReader; the UDB and NDB readers are run on whole texts through ReadBytes, with a
 * RecordingTarget collecting what they hand over and the returned string holding their errors and
 * warnings. A reader is driven either by Begin, Feed for each chunk and then End, or by LoadFile
 * with a path. The table tests that run a reader make a new target for each case, so record counts
 * start from zero.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

#include "core/Geodesy.h"
#include "navdb/AirportRecord.h"
#include "navdb/ElevatedSiteRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/FrequencyTypes.h"
#include "navdb/NdbRecord.h"
#include "navdb/RunwayTexts.h"
#include "navdb/VorRecord.h"
#include "navdb/text/Coordinate.h"
#include "navdb/text/NdbTextReader.h"
#include "navdb/text/UdbTextReader.h"
#include "navdbload/TextTestSupport.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::ReadBytes;
using test::RecordingTarget;
using test::StringReport;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// In radians, as positions are compared after scaling by kRadPerDeg; on the earth's surface this
// is less than a centimetre.
constexpr double kTol = 1e-9;

// Records every line it is given; a line "bad" is an error.
class LineRecorder : public LineFileReader {
 public:
  using LineFileReader::LineFileReader;
  std::vector<std::string> lines;

 protected:
  void ProcessLine(std::string& errorOut, std::string_view line) override {
    lines.emplace_back(line);
    // Text left in errorOut is what makes the base class report the line; the "Line n: ERROR"
    // prefix is added there, not here.
    if (line == "bad") errorOut = "Bad line.";
  }
};

// Feeds the bytes in pieces of the given size and returns the lines that came out. The last piece
// may be shorter, since substr stops at the end of the string. End is needed to deliver a last
// line that has no break after it. The chunk must be above 0, because it is the loop's step.
std::vector<std::string> CutLines(const std::string& bytes, size_t chunk) {
  RecordingTarget target;
  LineRecorder reader(target);
  StringReport report;
  reader.Begin(report);
  for (size_t at = 0; at < bytes.size(); at += chunk) reader.Feed(std::string_view(bytes).substr(at, chunk));
  reader.End();
  return reader.lines;
}

// Gives the two-byte, low-byte-first form of ASCII text by putting a zero byte after each
// character: "ab" becomes 'a', 0, 'b', 0. With mark set, the bytes FF FE go in front.
std::string Wide(const std::string& text, bool mark) {
  std::string out = mark ? std::string("\xFF\xFE", 2) : std::string();
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// CR, LF and the pair CR LF each end one line, but LF followed by CR is two breaks, so "\n\r"
// gives two empty lines. A break at the very end opens no further line, and empty input gives no
// line at all.
TEST(LineFileReaderTest, CutsLinesAtEveryKindOfBreakWhateverTheChunks) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\n", {"a", "b", "c"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\r", {"", ""}},
      {"\n\r", {"", ""}},
      {"tail without end", {"tail without end"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // With one-byte chunks the CR and LF of a pair arrive in separate Feed calls, so the reader
    // must remember a CR from one call to the next or it would add an empty line.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, LineFileReader::kChunkSize}) {
      EXPECT_EQ(CutLines(c.bytes, chunk), c.lines) << "chunk " << chunk << " of " << c.bytes;
    }
  }
}

TEST(LineFileReaderTest, ReportsErrorsWithLineNumbersAndFramesTheFile) {
  test::TempFolder folder;
  std::string path = folder.Write("a.txt", "good\r\nbad\r\n\r\nbad");
  RecordingTarget target;
  LineRecorder reader(target);
  StringReport report;
  EXPECT_EQ(reader.LoadFile(path, report), "");
  EXPECT_EQ(report.text, "Loading " + path +
                             "\r\n  Line 2: ERROR Bad line.\r\n  Line 4: ERROR Bad line.\r\n"
                             "  Done\r\n\r\n");
}

TEST(LineFileReaderTest, MissingFileGivesOpenErrorAndNoDoneLine) {
  test::TempFolder folder;
  RecordingTarget target;
  LineRecorder reader(target);
  StringReport report;
  EXPECT_EQ(reader.LoadFile(folder.File("none.NDB"), report), "File open error.");
  EXPECT_EQ(report.text, "Loading " + folder.File("none.NDB") + "\r\n");
  // A folder given as the path fails in the same way as a missing file.
  EXPECT_EQ(reader.LoadFile(folder.Path(), report), "File open error.");
}

TEST(LineFileReaderTest, TwoByteTextReadsAsItsSingleByteForm) {
  // In its two-byte form this is over 6000 bytes, with breaks of both the CR LF and the LF kind,
  // and a last line without one.
  const std::string text = "first line\r\nsecond\r\n" + std::string(3000, 'x') + "\nlast";
  std::vector<std::string> plain = CutLines(text, LineFileReader::kChunkSize);
  EXPECT_EQ(CutLines(Wide(text, true), LineFileReader::kChunkSize), plain);
  // Without the mark every chunk is recognised by its zero high bytes.
  EXPECT_EQ(CutLines(Wide(text, false), LineFileReader::kChunkSize), plain);
  EXPECT_EQ(plain.size(), 4u);
}

TEST(LineFileReaderTest, HostileBytesNeverStopTheReading) {
  // A 10 MB line, NUL bytes and binary junk: the overlong line is reported and skipped, the
  // lines around it are still read with the right numbers.
  std::string bytes = "before\n" + std::string(10 << 20, 'y') + "\nbad\n";
  // The length is passed because a plain literal would end at the NUL: 3 + 1 + 6 + 1 = 11 bytes.
  bytes += std::string("nul\0inside\n", 11);
  // These 256 values include LF and CR, so they add lines of their own. That is why the count
  // below is checked only as a minimum.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  RecordingTarget target;
  LineRecorder reader(target);
  StringReport report;
  reader.Begin(report);
  for (size_t at = 0; at < bytes.size(); at += LineFileReader::kChunkSize) {
    reader.Feed(std::string_view(bytes).substr(at, LineFileReader::kChunkSize));
  }
  reader.End();
  ASSERT_GE(reader.lines.size(), 3u);
  EXPECT_EQ(reader.lines[0], "before");
  EXPECT_EQ(reader.lines[1], "bad");
  EXPECT_EQ(reader.lines[2], std::string("nul\0inside", 10));
  EXPECT_EQ(report.text, "  Line 2: ERROR Line too long.\r\n  Line 3: ERROR Bad line.\r\n");
}

// Minutes count as 1/60 and seconds as 1/3600 of a degree, so "40:30:36" is 40 + 0.5 + 0.01 =
// 40.51. The sign covers the whole value and must survive a zero degree part: "-0:30" is -0.5.
// Only the last part may have decimals, hence "40:30.5" is read but "40.5:30" is not. Minutes and
// seconds of 60 or more, a fourth part and trailing letters are refused.
TEST(ReadCoordinateTest, DegreesMinutesAndSecondsOrDecimalDegrees) {
  struct Case {
    const char* text;
    std::optional<double> degrees;  // nothing: not a coordinate
  };
  const Case cases[] = {
      {"40:30", 40.5},      {"-73:15", -73.25},       {"-0:30", -0.5},         {"0:30", 0.5},
      {"12.5", 12.5},       {"-12.25", -12.25},       {"+5", 5.0},             {" 40:30 ", 40.5},
      {"40:30:36", 40.51},  {"-73:15:18", -73.255},   {"1e1", 10.0},           {"40:30.5", 40.0 + 30.5 / 60},
      // What the readers once took as something else, or as 0 degrees.
      {"", std::nullopt},   {"abc", std::nullopt},    {"nan", std::nullopt},   {"inf", std::nullopt},
      {"40:", std::nullopt}, {"10:90", std::nullopt}, {"41:99", std::nullopt}, {"41:1O:00", std::nullopt},
      {"40.5N", std::nullopt}, {"--5", std::nullopt}, {"4 0", std::nullopt},   {"40:30:60", std::nullopt},
      {"40.5:30", std::nullopt}, {"40:30:10:5", std::nullopt}, {"40:-30", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<double> degrees = ReadCoordinateDegrees(c.text);
    // Must be an ASSERT: if only the reader gave a value, the next line would read an empty
    // optional from the table.
    ASSERT_EQ(degrees.has_value(), c.degrees.has_value()) << c.text;
    if (degrees) EXPECT_NEAR(*degrees, *c.degrees, 1e-9) << c.text;
  }
}

// Text that is no coordinate and a number out of range get different messages; "41:1O:00" holds a
// letter O and is of the first kind. The limits themselves are allowed, so 90 and -180:00 pass.
TEST(ReadCoordinateTest, APlaceOffTheEarthIsRefusedWithTheRange) {
  struct Case {
    const char* name;
    const char* text;
    const ValueRange& range;
    const char* error;
  };
  const Case cases[] = {
      {"Latitude", "91", ranges::kLatitude, "Latitude must be from -90 to 90 degrees."},
      {"POSN.LAT", "1e308", ranges::kLatitude, "POSN.LAT must be from -90 to 90 degrees."},
      {"Longitude", "-181", ranges::kLongitude, "Longitude must be from -180 to 180 degrees."},
      {"Latitude", "41:1O:00", ranges::kLatitude, "Invalid Latitude '41:1O:00'."},
      {"Latitude", "90", ranges::kLatitude, ""},
      {"Longitude", "-180:00", ranges::kLongitude, ""},
  };
  for (const Case& c : cases) {
    // A marker value no accepted case produces, so a write to the output on failure would show.
    double radians = 99.0;
    EXPECT_EQ(ReadCoordinate(c.name, c.text, c.range, radians), c.error) << c.text;
    // An empty expected text means success; the output is checked only for the failing cases.
    if (*c.error != 0) {
      EXPECT_EQ(radians, 99.0) << "left as it was";
    }
  }
}

// ---- .UDB.TXT ----

const char* const kFullAirport =
    "; a user airport\r\n"
    "ARPT_BEGIN\r\n"
    "  ID=XYZ   ; trailing comment\r\n"
    "NAME=A Very Long Airport Name Indeed\r\n"
    "POSN.LAT=40:30\r\n"
    "POSN.LON=-73:15\r\n"
    "ELEV=100\r\n"
    "ELEV.UNITS=M\r\n"
    "MAG_VAR=13.5\r\n"
    "INFO=Line one\\nLine two\r\n"
    "RWY1.LEN=1000\r\n"
    "RWY1.WIDTH=30\r\n"
    "RWY1.UNITS=M\r\n"
    "RWY1.SURFACE=asphalt\r\n"
    "RWY1.INFO=Trees\\nat end\r\n"
    "RWY1.LO.ID=04\r\n"
    "RWY1.LO.MAG_HDG=40\r\n"
    "RWY1.LO.POSN.LAT=40:29\r\n"
    "RWY1.LO.POSN.LON=-73:16\r\n"
    "RWY1.LO.ELEV=10\r\n"
    "RWY1.LO.ELEV.UNITS=M\r\n"
    "RWY1.LO.PATTERN=Left\r\n"
    "RWY1.HI.ID=22\r\n"
    "RWY1.HI.PATTERN=R\r\n"
    "RWY2.LEN=2500\r\n"
    "RWY2.WIDTH=75\r\n"
    "RWY4.LEN=9999\r\n"
    "RWY4.WIDTH=10\r\n"
    "COM1.TYPE=TWR\r\n"
    "COM1.FREQ=118.3\r\n"
    "COM2.TYPE=TWR\r\n"
    "COM2.FREQ=118.7\r\n"
    "COM3.TYPE=TWR\r\n"
    "COM3.FREQ=119.9\r\n"
    "COM4.TYPE=NOPE\r\n"
    "COM4.FREQ=330\r\n"
    "COM4.UNITS=KHZ\r\n"
    "COM5.TYPE=GND\r\n"
    "ARPT_END\r\n";

// The text mixes metres and feet, a comment after a value, a gap in the runway numbers and more
// TWR frequencies than one record holds. None of this is reported: the report must be empty. The
// record and its details arrive separately and are joined by the same airportId.
TEST(UdbTextReaderTest, ReadsAWholeAirportWithRunwaysAndFrequencies) {
  RecordingTarget target;
  EXPECT_EQ(ReadBytes<UdbTextReader>(target, kFullAirport), "");
  ASSERT_EQ(target.records.size(), 1u);
  const auto* airport = dynamic_cast<const AirportRecord*>(target.records[0].get());
  ASSERT_NE(airport, nullptr);
  EXPECT_STREQ(airport->GetKey(), "a.XYZ");
  EXPECT_FALSE(target.fromNdb[0]);
  EXPECT_EQ(airport->airportId, "SG_XYZ");
  // The name is cut to 20 characters, and the space that falls on the cut stays.
  EXPECT_STREQ(airport->GetName(), "A Very Long Airport ");
  EXPECT_NEAR(airport->position.lat, 40.5 * kRadPerDeg, kTol);
  EXPECT_NEAR(airport->position.lon, -73.25 * kRadPerDeg, kTol);
  // ELEV.UNITS=M makes this 100 m = 328.08 ft, stored as whole feet.
  EXPECT_EQ(airport->elevation, 328);
  EXPECT_FLOAT_EQ(airport->magVar, 13.5f);
  // The file writes a line break as a backslash and an n; the reader stores it as CR LF.
  EXPECT_EQ(airport->info, "Line one\r\nLine two");
  EXPECT_EQ(airport->flags, kAirportUserEntry);

  ASSERT_EQ(target.details.size(), 1u);
  const AirportDetails& details = *target.details[0];
  EXPECT_EQ(details.ident, "XYZ");
  EXPECT_EQ(details.airportId, "SG_XYZ");
  // RWY3 is missing, so RWY4 is never looked at.
  ASSERT_EQ(details.runways.size(), 2u);
  const RunwayRecord& first = details.runways[0];
  // Lengths are rounded to the nearest foot, not cut: 1000 m is 3280.8 ft and gives 3281, while
  // the width of 30 m is 98.4 ft and gives 98. The low end's 10 m is 32.8 ft and gives 33.
  EXPECT_EQ(first.length, 3281);
  EXPECT_EQ(first.width, 98);
  EXPECT_EQ(first.surface, SurfaceFromText("ASPHALT"));
  // The comparison above would also hold if both texts gave 0, so this shows that the surface was
  // really recognised, and in lower case.
  EXPECT_NE(first.surface, 0);
  EXPECT_EQ(first.info, "Trees\r\nat end");
  EXPECT_EQ(first.lowEndIdent, "04");
  EXPECT_EQ(first.highEndIdent, "22");
  EXPECT_DOUBLE_EQ(first.lowEndHeading, 40.0);
  // RWY1.HI has only an ID and a PATTERN, so its heading, position and elevation keep their "no
  // value" forms instead of 0, which would be a real heading or height.
  EXPECT_EQ(first.highEndHeading, kNoAngle);
  EXPECT_NEAR(first.lowEndPos.lat, (40 + 29 / 60.0) * kRadPerDeg, kTol);
  EXPECT_FALSE(first.highEndPos.IsValid());
  EXPECT_EQ(first.lowEndElev, 33);
  EXPECT_EQ(first.highEndElev, kNoAltitude);
  EXPECT_EQ(first.flags, 0x2u | 0x100u);
  // RWY2 names no units, so its length is taken as feet. It also has no end identifiers, which is
  // accepted and leaves them empty.
  EXPECT_EQ(details.runways[1].length, 2500);
  EXPECT_EQ(details.runways[1].lowEndIdent, "");

  // Two TWR values share one record, a third has no place; an unknown type is "UNK"; a
  // frequency without a value is not added.
  ASSERT_EQ(details.frequencies.size(), 2u);
  EXPECT_EQ(details.frequencies[0].type, FrequencyTypeFromShortName("TWR"));
  EXPECT_DOUBLE_EQ(details.frequencies[0].freq1, 118.3);
  EXPECT_DOUBLE_EQ(details.frequencies[0].freq2, 118.7);
  EXPECT_EQ(details.frequencies[1].type, kFrequencyTypeUnknown);
  // COM4.UNITS=KHZ is kept as a flag on the record, even though the type text was not recognised.
  EXPECT_TRUE(details.frequencies[1].freq1InKhz);
}

TEST(UdbTextReaderTest, ReadsNavaidsOfEveryType) {
  RecordingTarget target;
  std::string text =
      "NAVAID_BEGIN\nID=ABC\nNAME=Alpha\nTYPE=VOR\nPOSN.LAT=1.5\nPOSN.LON=2.5\nFREQ=113.1\n"
      "USAGE=HIGH\nNAVAID_END\n"
      "NAVAID_BEGIN\nID=NB\nNAME=Beacon\nTYPE=NDB\nPOSN.LAT=1\nPOSN.LON=2\nFREQ=375\n"
      "USAGE=BOTH\nNAVAID_END\n"
      "NAVAID_BEGIN\nID=FIXXY\nNAME=Fix\nTYPE=FIX\nPOSN.LAT=1\nPOSN.LON=2\nUSAGE=odd\n"
      "NAVAID_END\n";
  EXPECT_EQ(ReadBytes<UdbTextReader>(target, text), "  Line 26: WARNING Invalid USAGE field.\r\n");
  ASSERT_EQ(target.records.size(), 3u);
  const auto* vor = dynamic_cast<const VorRecord*>(target.Find("v.ABC"));
  ASSERT_NE(vor, nullptr);
  EXPECT_FLOAT_EQ(vor->frequency, 113.1f);
  EXPECT_EQ(vor->usage, kUsageHigh);
  EXPECT_STREQ(vor->GetName(), "Alpha");
  EXPECT_NEAR(vor->position.lon, 2.5 * kRadPerDeg, kTol);
  const auto* ndb = dynamic_cast<const NdbRecord*>(target.Find("n.NB"));
  ASSERT_NE(ndb, nullptr);
  EXPECT_EQ(ndb->usage, kUsageLow | kUsageHigh);
  const auto* fix = dynamic_cast<const FixRecord*>(target.Find("f.FIXXY"));
  ASSERT_NE(fix, nullptr);
  EXPECT_EQ(fix->usage, kUsageLow);
}

// Problems with a record's fields carry the number of its closing line, while a line without '='
// or without a key is reported where it stands. A missing or invalid required field drops the
// record, and only the first such error is given: a navaid with just an ID and a TYPE gets the
// NAME error alone.
TEST(UdbTextReaderTest, EveryProblemHasItsTextAndLine) {
  const std::string navaid = "NAVAID_BEGIN\nNAME=N\nTYPE=VOR\nPOSN.LAT=1\nPOSN.LON=2\nFREQ=110\n";
  const std::string airport = "ARPT_BEGIN\nNAME=N\nPOSN.LAT=1\nPOSN.LON=2\n";
  struct Case {
    std::string text;
    std::string report;
    size_t records;
  };
  // In the runway case each of the four runways fails by itself: RWY1 for its length, RWY2 for a
  // missing width, RWY3 for an unreadable one and RWY4 for its pattern. A faulty runway does not
  // end the search for the next number, as a missing one does, and the airport is kept. An input
  // that ends inside a record is reported one line past its last line.
  const Case cases[] = {
      {"no equals sign\n", "  Line 1: ERROR '=' not found\r\n", 0},
      {"=value\n", "  Line 1: ERROR No key value found.\r\n", 0},
      {"KEY=\n", "", 0},
      {airport + "ARPT_END\n", "  Line 5: ERROR ID field not found.\r\n", 0},
      {"ARPT_BEGIN\nID=A\nPOSN.LAT=1\nPOSN.LON=2\nARPT_END\n",
       "  Line 5: ERROR NAME field not found.\r\n", 0},
      {"ARPT_BEGIN\nID=A\nNAME=N\nPOSN.LON=2\nARPT_END\n",
       "  Line 5: ERROR POSN.LAT field not found.\r\n", 0},
      {"ARPT_BEGIN\nID=A\nNAME=N\nPOSN.LAT=2\nARPT_END\n",
       "  Line 5: ERROR POSN.LON field not found.\r\n", 0},
      {airport + "ID=ABCDEFGHIJKL\nARPT_END\n", "  Line 6: ERROR ID field too long.\r\n", 0},
      {airport + "ID=A\nMAG_VAR=east\nELEV=high\nARPT_END\n",
       "  Line 8: WARNING Invalid MAG-VAR.\r\n  Line 8: WARNING Invalid ELEV.\r\n", 1},
      {airport + "ID=A\nRWY1.LEN=-5\nRWY1.WIDTH=5\nRWY2.LEN=5\nRWY3.LEN=5\nRWY3.WIDTH=x\n"
                 "RWY4.LEN=5\nRWY4.WIDTH=5\nRWY4.LO.ID=1\nRWY4.HI.ID=2\nRWY4.HI.PATTERN=up\n"
                 "ARPT_END\n",
       "  Line 16: ERROR RWY1.LEN must be from 0 to 30000 ft.\r\n  Line 16: ERROR Invalid RWY.WIDTH.\r\n"
       "  Line 16: ERROR Invalid RWY.WIDTH.\r\n  Line 16: ERROR Invalid PATTERN field.\r\n",
       1},
      {navaid + "ID=ABCDEFGHIJKL\nNAVAID_END\n", "  Line 8: ERROR ID field too long.\r\n", 0},
      {navaid + "NAVAID_END\n", "  Line 7: ERROR ID field not found.\r\n", 0},
      {"NAVAID_BEGIN\nID=A\nTYPE=VOR\nNAVAID_END\n", "  Line 4: ERROR NAME field not found.\r\n", 0},
      {"NAVAID_BEGIN\nID=A\nNAME=N\nNAVAID_END\n", "  Line 4: ERROR TYPE field not found.\r\n", 0},
      {"NAVAID_BEGIN\nID=A\nNAME=N\nTYPE=DME\nNAVAID_END\n",
       "  Line 5: ERROR Invalid TYPE field.\r\n", 0},
      {"NAVAID_BEGIN\nID=A\nNAME=N\nTYPE=FIX\nPOSN.LON=1\nNAVAID_END\n",
       "  Line 6: ERROR POSN.LAT field not found.\r\n", 0},
      {"NAVAID_BEGIN\nID=A\nNAME=N\nTYPE=NDB\nPOSN.LAT=1\nPOSN.LON=1\nNAVAID_END\n",
       "  Line 7: ERROR FREQ field not found.\r\n", 0},
      {"NAVAID_BEGIN\nID=A\nNAME=N\nTYPE=NDB\nPOSN.LAT=1\nPOSN.LON=1\nFREQ=abc\nNAVAID_END\n",
       "  Line 8: ERROR Invalid FREQ field.\r\n", 0},
      // A record without its end line: built when the next one begins, lost at the end.
      {airport + "ID=A\nNAVAID_BEGIN\n",
       "  Line 6: ERROR Airport end-line not found\r\n"
       "  Line 7: ERROR File ended before record-end.\r\n",
       1},
      {navaid + "ID=B\nARPT_BEGIN\nARPT_END\n",
       "  Line 8: ERROR Navaid end-line not found\r\n  Line 9: ERROR ID field not found.\r\n", 1},
      {"ARPT_BEGIN\nID=A\nNAME=N\nPOSN.LAT=1\nPOSN.LON=2\n",
       "  Line 6: ERROR File ended before record-end.\r\n", 0},
  };
  for (const Case& c : cases) {
    RecordingTarget target;
    EXPECT_EQ(ReadBytes<UdbTextReader>(target, c.text), c.report) << c.text;
    EXPECT_EQ(target.records.size(), c.records) << c.text;
  }
}

// Impossible values: a position is an error that leaves the record out; a bad variation or
// elevation is a warning that leaves the value out; a bad runway or frequency goes alone.
TEST(UdbTextReaderTest, ImpossibleValuesAreReportedAndLeftOut) {
  const std::string airport = "ARPT_BEGIN\nID=XYZ\nNAME=N\n";
  const std::string at = "POSN.LAT=40:30\nPOSN.LON=-73:15\n";
  const std::string runway = "RWY1.LEN=5000\nRWY1.WIDTH=100\nRWY1.LO.ID=01\nRWY1.HI.ID=19\n";
  const std::string navaid = "NAVAID_BEGIN\nID=ABC\nNAME=N\nTYPE=VOR\nFREQ=113.1\n";
  struct Case {
    std::string text;
    const char* report;  // after "  Line n: "
    size_t records;
    // Rows that leave this and the next count out get 0 for both, which suits the warning rows
    // because their texts hold no runway or frequency.
    size_t runways;       // of the airport, when there is one
    size_t frequencies;
  };
  // Ranges follow the units of the value. 30000 ft is 9144 m, so an elevation of 9200 m or a
  // length of 9500 m is too large although the bare number is below 30000, and the message gives
  // the limits in metres. Frequencies are judged by type: 113.1 suits a VOR (108 to 118 MHz) but
  // not an NDB (190 to 1750 kHz). One bad value at a runway's end drops that whole runway.
  const Case cases[] = {
      {airport + "POSN.LAT=1e308\nPOSN.LON=1\n", "ERROR POSN.LAT must be from -90 to 90 degrees.", 0},
      {airport + "POSN.LAT=nan\nPOSN.LON=1\n", "ERROR Invalid POSN.LAT 'nan'.", 0},
      {airport + "POSN.LAT=inf\nPOSN.LON=1\n", "ERROR Invalid POSN.LAT 'inf'.", 0},
      {airport + "POSN.LAT=91\nPOSN.LON=1\n", "ERROR POSN.LAT must be from -90 to 90 degrees.", 0},
      {airport + "POSN.LAT=41:99\nPOSN.LON=1\n", "ERROR Invalid POSN.LAT '41:99'.", 0},
      {airport + "POSN.LAT=1\nPOSN.LON=-181\n", "ERROR POSN.LON must be from -180 to 180 degrees.", 0},
      {airport + at + "ELEV=2147483647\n", "WARNING ELEV must be from -1500 to 30000 ft.", 1},
      {airport + at + "ELEV=9200\nELEV.UNITS=M\n", "WARNING ELEV must be from -457.2 to 9144 m.", 1},
      {airport + at + "ELEV=12O\n", "WARNING Invalid ELEV.", 1},
      {airport + at + "MAG_VAR=1e308\n", "WARNING MAG_VAR must be from -180 to 180 degrees.", 1},
      {airport + at + "RWY1.LEN=99999999\nRWY1.WIDTH=100\n", "ERROR RWY1.LEN must be from 0 to 30000 ft.", 1, 0},
      {airport + at + "RWY1.LEN=5000\nRWY1.WIDTH=1e308\n", "ERROR RWY1.WIDTH must be from 0 to 2000 ft.", 1, 0},
      {airport + at + "RWY1.LEN=9500\nRWY1.WIDTH=100\nRWY1.UNITS=M\n",
       "ERROR RWY1.LEN must be from 0 to 9144 m.", 1, 0},
      {airport + at + runway + "RWY1.LO.POSN.LAT=95\nRWY1.LO.POSN.LON=1\n",
       "ERROR RWY1.LO.POSN.LAT must be from -90 to 90 degrees.", 1, 0},
      {airport + at + runway + "RWY1.HI.MAG_HDG=400\n", "ERROR RWY1.HI.MAG_HDG must be from 0 to 360 degrees.", 1, 0},
      {airport + at + runway + "RWY1.HI.ELEV=-99999\n", "ERROR RWY1.HI.ELEV must be from -1500 to 30000 ft.", 1, 0},
      {airport + at + "COM1.TYPE=TWR\nCOM1.FREQ=1e308\n", "ERROR COM1.FREQ must be from 108 to 400 MHz.", 1, 0, 0},
      {airport + at + "COM1.TYPE=TWR\nCOM1.FREQ=118.3x\n", "ERROR Invalid COM.FREQ.", 1, 0, 0},
      {navaid + "POSN.LAT=40:30\nPOSN.LON=inf\n", "ERROR Invalid POSN.LON 'inf'.", 0},
      {"NAVAID_BEGIN\nID=ABC\nNAME=N\nTYPE=VOR\nFREQ=1130\n" + at,
       "ERROR FREQ must be from 108 to 118 MHz.", 0},
      {"NAVAID_BEGIN\nID=ABC\nNAME=N\nTYPE=NDB\nFREQ=113.1\n" + at,
       "ERROR FREQ must be from 190 to 1750 kHz.", 0},
  };
  for (const Case& c : cases) {
    const bool isAirport = c.text.rfind("ARPT", 0) == 0;
    const std::string text = c.text + (isAirport ? "ARPT_END\n" : "NAVAID_END\n");
    // The end line is the last one, so the number of line feeds is its line number. For example, 3
    // lines of airport, 2 of position and ARPT_END make 6.
    const int endLine = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    RecordingTarget target;
    EXPECT_EQ(ReadBytes<UdbTextReader>(target, text),
              "  Line " + std::to_string(endLine) + ": " + c.report + "\r\n")
        << c.text;
    ASSERT_EQ(target.records.size(), c.records) << c.text;
    // Details are looked at only for an airport that was added; in the other rows there is nothing
    // to index.
    if (isAirport && c.records == 1) {
      ASSERT_EQ(target.details.size(), 1u);
      EXPECT_EQ(target.details[0]->runways.size(), c.runways) << c.text;
      EXPECT_EQ(target.details[0]->frequencies.size(), c.frequencies) << c.text;
    }
  }
}

// "name" is a different key from "NAME", and a key with an empty value is ignored, so the closing
// "NAME=" does not wipe out "New".
TEST(UdbTextReaderTest, LaterKeyWinsAndKeysAreCaseSensitive) {
  RecordingTarget target;
  ReadBytes<UdbTextReader>(target,
                           "ARPT_BEGIN\nID=A\nNAME=Old\nNAME=New\nname=lower\nPOSN.LAT=1\n"
                           "POSN.LON=2\nNAME=\nARPT_END\n");
  ASSERT_EQ(target.records.size(), 1u);
  EXPECT_STREQ(target.records[0]->GetName(), "New");
}

// Goes through LoadFile and real files, so the mark is met at the start of a file as it would be
// in use.
TEST(UdbTextReaderTest, TwoByteFileReadsLikeItsSingleByteForm) {
  test::TempFolder folder;
  std::string wide;
  wide += "\xFF\xFE";
  for (const char* c = kFullAirport; *c; ++c) {
    wide += *c;
    wide += '\0';
  }
  std::string plainPath = folder.Write("plain.UDB.TXT", kFullAirport);
  std::string widePath = folder.Write("wide.UDB.TXT", wide);
  RecordingTarget plain, twoByte;
  StringReport plainReport, wideReport;
  // The reader lives only for this statement; the records outlast it because the target owns them.
  UdbTextReader(plain).LoadFile(plainPath, plainReport);
  UdbTextReader(twoByte).LoadFile(widePath, wideReport);
  ASSERT_EQ(twoByte.records.size(), 1u);
  // Exact equality is right here, without a tolerance: both files hold the same digits, so they
  // must give the same numbers.
  EXPECT_EQ(twoByte.records[0]->position, plain.records[0]->position);
  EXPECT_STREQ(twoByte.records[0]->GetName(), plain.records[0]->GetName());
  ASSERT_EQ(twoByte.details.size(), 1u);
  EXPECT_EQ(twoByte.details[0]->runways.size(), plain.details[0]->runways.size());
  EXPECT_EQ(twoByte.details[0]->frequencies.size(), plain.details[0]->frequencies.size());
}

// ---- .NDB ----

TEST(NdbTextReaderTest, NavaidLineWithBangSeparators) {
  RecordingTarget target;
  // The fields are identifier, name, usage, type, latitude, longitude, elevation and, last here,
  // frequency. Two bangs in a row enclose an empty field, so the usage is empty and falls back to
  // low.
  EXPECT_EQ(ReadBytes<NdbTextReader>(target, "ABC!Name!!VOR!40:30!-73:15!!113.1\r\n"), "");
  ASSERT_EQ(target.records.size(), 1u);
  const auto* vor = dynamic_cast<const VorRecord*>(target.records[0].get());
  ASSERT_NE(vor, nullptr);
  EXPECT_STREQ(vor->GetKey(), "v.ABC");
  EXPECT_TRUE(target.fromNdb[0]);
  EXPECT_NEAR(vor->position.lat, 40.5 * kRadPerDeg, kTol);
  EXPECT_NEAR(vor->position.lon, -73.25 * kRadPerDeg, kTol);
  EXPECT_FLOAT_EQ(vor->frequency, 113.1f);
  EXPECT_EQ(vor->usage, kUsageLow);
  EXPECT_STREQ(vor->GetName(), "Name");
}

// The type is matched without regard to case and also inside a longer text: "vortac" makes a VOR
// and "NDB/DME" an NDB. VRP makes a fix with VRP usage, whether it stands in the type or the usage
// field. Keys are upper case, with spaces and apostrophes turned into hyphens, so "v o'r" becomes
// "v.V-O-R". HasName is true for R1, but false for f2, a low-usage fix, although its line has a
// name.
TEST(NdbTextReaderTest, TypeTextDecidesTheRecord) {
  struct Case {
    const char* line;
    const char* key;
    int type;
    int usage;
    // Checked only for fixes; the value in the other rows has no effect.
    bool named;
  };
  const Case cases[] = {
      {"N1\tBeacon\tX\tNDB/DME\t1\t2\tX\t375", "n.N1", kTypeNdb, kUsageLow, true},
      {"v o'r\tVor\t\tvortac\t1\t2\t\t", "v.V-O-R", kTypeVor, kUsageLow, true},
      {"R1\tReport\t\tVRP\t1\t2\t\t", "f.R1", kTypeFix, kUsageVrp, true},
      {"F1\t\tVRP\tfix\t1\t2\t\t", "f.F1", kTypeFix, kUsageVrp, false},
      {"f2\tx\tLOW\tFix\t1\t2\t\t", "f.F2", kTypeFix, kUsageLow, false},
  };
  for (const Case& c : cases) {
    RecordingTarget target;
    EXPECT_EQ(ReadBytes<NdbTextReader>(target, c.line), "") << c.line;
    ASSERT_EQ(target.records.size(), 1u) << c.line;
    const NavRecord& r = *target.records[0];
    EXPECT_STREQ(r.GetKey(), c.key);
    EXPECT_EQ(r.GetType(), c.type) << c.line;
    // The casts are to references, so a GetType that disagreed with the real class would throw
    // std::bad_cast and fail the test.
    int usage = r.GetType() == kTypeNdb   ? dynamic_cast<const NdbRecord&>(r).usage
                : r.GetType() == kTypeVor ? dynamic_cast<const VorRecord&>(r).usage
                                          : dynamic_cast<const FixRecord&>(r).usage;
    EXPECT_EQ(usage, c.usage) << c.line;
    if (r.GetType() == kTypeFix) {
      EXPECT_EQ(dynamic_cast<const FixRecord&>(r).HasName(), c.named);
    }
  }
  RecordingTarget target;
  // An "X" stands for no value here and gives 0 without an error, unlike a misspelt number such as
  // "34O", which drops the line.
  ReadBytes<NdbTextReader>(target, "N1\tBeacon\t\tNDB\t1\t2\t\tX");
  EXPECT_FLOAT_EQ(dynamic_cast<const NdbRecord&>(*target.records[0]).frequency, 0.0f);
}

// An empty type field makes the line a site. West variation is stored as positive and east as
// negative: "13W" gives 13 and "5E" gives -5. The text must be digits directly followed by the
// letter; other forms, and the too large "90W", leave the variation unset without any report, and
// the site is kept.
TEST(NdbTextReaderTest, AirportLineWithElevationAndVariation) {
  struct Case {
    const char* variation;
    float magVar;
  };
  const Case cases[] = {{"13W", 13.0f}, {"5E", -5.0f},  {"0E", 0.0f},
                        {"90W", static_cast<float>(kNoAngle)},
                        {"13 W", static_cast<float>(kNoAngle)},
                        {"13", static_cast<float>(kNoAngle)},
                        {"-3W", static_cast<float>(kNoAngle)}};
  for (const Case& c : cases) {
    RecordingTarget target;
    std::string line = std::string("kxyz\tMy Field\t\t\t40:30\t-73:15\t1200\t") + c.variation + "\t\t";
    EXPECT_EQ(ReadBytes<NdbTextReader>(target, line), "");
    ASSERT_EQ(target.records.size(), 1u);
    const auto* site = dynamic_cast<const ElevatedSiteRecord*>(target.records[0].get());
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetType(), kTypeSite);
    EXPECT_STREQ(site->GetKey(), "a.KXYZ");
    EXPECT_EQ(site->elevation, 1200);
    EXPECT_FLOAT_EQ(site->magVar, c.magVar) << c.variation;
  }
  RecordingTarget target;
  ReadBytes<NdbTextReader>(target, "A\tB\t\t\t1\t2\tX\tX\t\t");
  EXPECT_EQ(dynamic_cast<const ElevatedSiteRecord&>(*target.records[0]).elevation, kNoAltitude);
}

// The user's own UserFix.NDB is read the same way: "41:1O:00" (a letter O) once read as 41 01'.
TEST(NdbTextReaderTest, ImpossibleValuesLeaveTheLineOut) {
  struct Case {
    const char* line;
    const char* report;
  };
  // One bad value drops the whole line, even an elevation, which in a UDB airport is only a
  // warning. In the last row the control bytes are quoted as '?' and the text is cut with "...".
  // That literal relies on x not being a hex digit, which is what ends the \x02 escape.
  const Case cases[] = {
      {"U.HOME\t\t\tFIX\t41:1O:00\t-73:15\t\t", "Invalid Latitude '41:1O:00'."},
      {"U.HOME\t\t\tFIX\t1e308\t-73:15\t\t", "Latitude must be from -90 to 90 degrees."},
      {"U.HOME\t\t\tFIX\tnan\t-73:15\t\t", "Invalid Latitude 'nan'."},
      {"U.HOME\t\t\tFIX\t40\t-181\t\t", "Longitude must be from -180 to 180 degrees."},
      {"U.HOME\t\t\tFIX\t41:99\t-73\t\t", "Invalid Latitude '41:99'."},
      {"U.HOME\t\t\tFIX\t\t-73\t\t", "Invalid Latitude ''."},
      {"V1!Vor!!VOR!40!-73!!1e308", "Frequency must be from 108 to 118 MHz."},
      {"N1!Ndb!!NDB!40!-73!!113.1", "Frequency must be from 190 to 1750 kHz."},
      {"N1!Ndb!!NDB!40!-73!!34O", "Invalid Frequency '34O'."},
      {"KXYZ!Site!!!40:30!-73!2147483647!13W!!", "Elevation must be from -1500 to 30000 ft."},
      {"KXYZ!Site!!!40:30!-73!high!13W!!", "Invalid Elevation 'high'."},
      // A hostile field is quoted short and printable, never whole.
      {"U.HOME\t\t\tFIX\t\x01\x02xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\t-73\t\t",
       "Invalid Latitude '??xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'."},
  };
  for (const Case& c : cases) {
    RecordingTarget target;
    EXPECT_EQ(ReadBytes<NdbTextReader>(target, std::string(c.line) + "\n"),
              "  Line 1: ERROR " + std::string(c.report) + "\r\n")
        << c.line;
    EXPECT_TRUE(target.records.empty()) << c.line;
  }
  // A frequency of 0 means none, as an empty field does.
  RecordingTarget target;
  EXPECT_EQ(ReadBytes<NdbTextReader>(target, "V1!Vor!!VOR!40!-73!!0\n"), "");
  EXPECT_EQ(target.records.size(), 1u);
}

TEST(NdbTextReaderTest, LinesThatGiveNoRecord) {
  struct Case {
    const char* text;
    const char* report;
  };
  const Case cases[] = {
      {"; comment\n\n", ""},
      {"A\tB\tC\n", "  Line 1: ERROR Invalid number of fields.\r\n"},
      {"\n\nA!B!!DME!1!2!!3\n", "  Line 3: ERROR Invalid type 'DME'.\r\n"},
      // An identifier that does not fit a key is dropped without a word.
      {"ABCDEFGHIJKLMN!B!!VOR!1!2!!113.1\n", ""},
  };
  for (const Case& c : cases) {
    RecordingTarget target;
    EXPECT_EQ(ReadBytes<NdbTextReader>(target, c.text), c.report) << c.text;
    EXPECT_TRUE(target.records.empty()) << c.text;
  }
}

}  // namespace
}  // namespace kestra
