/*
 * Checks the import of OurAirports tables on two kinds of input: a sample folder, read afresh for
 * each fixture test, and small CSV texts written into the tests to provoke particular rows. The
 * importer fills lists of airports and navaids, counts rows it leaves out on purpose, and sends
 * messages about bad rows to a report it is given. The tests look at those three outputs, so a row
 * that vanishes must show up as a count, a message or a stated exception. The last test sends the
 * imported data through the database writer and reader.
 */
#include "navdb/import/OurAirportsImporter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Geodesy.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/FrequencyTypes.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"
#include "navdb/writer/NavDbWriter.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// The macro is wrapped in a std::string because two character arrays cannot be joined with +.
const std::string kFolder = std::string(KESTRA_TEST_DATA) + "/import/ourairports";

// Positions are held in radians, while the tables and the expected values are in degrees, with
// west longitudes negative.
double LatDeg(const GeoPoint& p) { return p.lat * kDegPerRad; }
double LonDeg(const GeoPoint& p) { return p.lon * kDegPerRad; }

// Searches by the bare identifier, so "KHPN" and not the record key "a.KHPN". The result is null
// when there is no match, so callers assert on it before they read through it.
const OurAirportsImporter::Airport* Find(const OurAirportsImporter& im, const std::string& ident) {
  for (const auto& a : im.Airports()) {
    if (a.details.ident == ident) return &a;
  }
  return nullptr;
}

class OurAirportsImport : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can index into the
  // imported lists without first checking that the import worked.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(importer.ImportFolder(kFolder, error)) << error;
  }
  // Must stay above the importer: members are built in the order of their declaration, and the
  // importer is constructed with this report.
  ImportReport report;
  OurAirportsImporter importer{report, ImportBox()};
};

// Follows one airport through its own row, its runways and its frequencies, including the values
// the importer derives.
TEST_F(OurAirportsImport, AirportRunwaysAndFrequenciesOfKhpn) {
  const auto* khpn = Find(importer, "KHPN");
  ASSERT_NE(khpn, nullptr);
  EXPECT_STREQ(khpn->record.GetKey(), "a.KHPN");
  EXPECT_STREQ(khpn->record.GetName(), "Westchester County A");  // cut to 20 characters
  EXPECT_NEAR(LatDeg(khpn->record.position), 41.067001, 1e-6);
  EXPECT_NEAR(LonDeg(khpn->record.position), -73.707603, 1e-6);
  // Elevations are whole numbers, in feet as in the table's elevation_ft column.
  EXPECT_EQ(khpn->record.elevation, 439);
  EXPECT_EQ(khpn->record.flags & kAirportTowerMask, 1u);  // a TWR frequency is listed
  // Variation of the airport's own navaid HP: 13.285 degrees west.
  EXPECT_NEAR(khpn->record.magVar, 13.285, 1e-4);
  // Two facts share one text field, parted by CR LF, so the line break is part of the expected
  // value.
  EXPECT_EQ(khpn->record.info, "Medium airport\r\nWhite Plains");

  // The size is asserted, not just expected, because the next line would read past the end of a
  // shorter list.
  ASSERT_EQ(khpn->details.runways.size(), 2u);
  const RunwayRecord& r = khpn->details.runways[0];
  EXPECT_EQ(r.lowEndIdent, "11");
  EXPECT_EQ(r.highEndIdent, "29");
  EXPECT_NEAR(LatDeg(r.lowEndPos), 41.067100524902344, 1e-9);
  EXPECT_NEAR(LonDeg(r.highEndPos), -73.69999694824219, 1e-9);
  EXPECT_EQ(r.lowEndElev, 398);
  EXPECT_EQ(r.highEndElev, 387);
  // West variation is positive and is added to the true heading: 102 + 13.285 = 115.285.
  EXPECT_NEAR(r.lowEndHeading, 102 + 13.285, 1e-5);  // true 102 made magnetic
  EXPECT_NEAR(r.highEndHeading, 282 + 13.285, 1e-5);
  EXPECT_EQ(r.length, 4451);
  EXPECT_EQ(r.width, 150);
  EXPECT_EQ(r.surface, 1);  // "ASP"
  EXPECT_EQ(r.lowEndLights[0], 55);

  // The indexes 0 and 3 used below rely on the order of the frequency list, so sorting it would
  // break these checks.
  ASSERT_EQ(khpn->details.frequencies.size(), 8u);
  const FrequencyRecord& app = khpn->details.frequencies[0];
  EXPECT_STREQ(FrequencyShortName(app.type), "APP");
  EXPECT_EQ(app.name, "NEW YORK APP");
  EXPECT_DOUBLE_EQ(app.freq1, 120.8);
  EXPECT_STREQ(FrequencyShortName(khpn->details.frequencies[3].type), "CTAF");
  EXPECT_DOUBLE_EQ(khpn->details.frequencies[3].freq1, 118.575);
}

// Covers the navaids that are kept, and the difference between rows left out by design and rows
// that are wrong.
TEST_F(OurAirportsImport, NavaidsKindsFrequenciesAndWhatIsLeftOut) {
  ASSERT_EQ(importer.Navaids().size(), 2u);  // FOK is a TACAN
  EXPECT_EQ(importer.Skipped().otherNavaids, 1u);
  const auto& cmk = importer.Navaids()[0];  // file order
  const auto& hp = importer.Navaids()[1];
  // The type is asserted before the record is cast, since static_cast does not check that the
  // object really is an NDB.
  ASSERT_EQ(hp.record->GetType(), kTypeNdb);
  EXPECT_EQ(hp.kind, 3);
  EXPECT_FLOAT_EQ(static_cast<const NdbRecord&>(*hp.record).frequency, 281.0f);
  EXPECT_EQ(static_cast<const NdbRecord&>(*hp.record).usage, kUsageTerminal);
  ASSERT_EQ(cmk.record->GetType(), kTypeVor);
  EXPECT_EQ(cmk.kind, 1);  // VOR-DME
  EXPECT_STREQ(cmk.record->GetKey(), "v.CMK");
  // A VOR frequency is held in MHz and an NDB frequency in kHz, though both come from the one
  // frequency_khz column.
  EXPECT_FLOAT_EQ(static_cast<const VorRecord&>(*cmk.record).frequency, 116.6f);
  // Usage is a set of bits, so one VOR can serve both the high and the low structure.
  EXPECT_EQ(static_cast<const VorRecord&>(*cmk.record).usage, kUsageHigh | kUsageLow);

  // Two of K0W3's three runways are closed; KFRG's "ILS RWY14" is no frequency type.
  const auto* k0w3 = Find(importer, "K0W3");
  ASSERT_NE(k0w3, nullptr);
  ASSERT_EQ(k0w3->details.runways.size(), 1u);
  EXPECT_EQ(k0w3->details.runways[0].lowEndIdent, "01");
  // The count covers the whole folder, and K0W3 alone accounts for it: three runways less the one
  // kept.
  EXPECT_EQ(importer.Skipped().closedRunways, 2u);
  const auto* kfrg = Find(importer, "KFRG");
  ASSERT_NE(kfrg, nullptr);
  ASSERT_EQ(kfrg->details.frequencies.size(), 1u);
  // An unrecognised type does not cost the row: the frequency is kept and marked unknown.
  EXPECT_EQ(kfrg->details.frequencies[0].type, kFrequencyTypeUnknown);
  // The skipped TACAN and the closed runways are counted only, so the report stays empty.
  // Lines()[0] is evaluated only if the check fails, when there is a first line to show.
  EXPECT_TRUE(report.Lines().empty()) << report.Lines()[0];
}

TEST(OurAirportsRows, BadRowsAreReportedWithFileAndLineAndSkipped) {
  const std::string airports =
      "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\"\n"
      "1,\"GOOD\",\"small_airport\",\"Good\",40.5,-74.5,100\n"
      "2,\"BADPOS\",\"small_airport\",\"x\",95,-74.5,100\n"
      "3,\"\",\"small_airport\",\"x\",40,-74,100\n"
      "4,\"FAR\",\"small_airport\",\"x\",10,10,\n"
      "5,\"GOOD\",\"small_airport\",\"again\",40.5,-74.5,100\n";
  // The GOOD row leaves elevations and headings empty to force the fallbacks. NOPE names an
  // unknown airport and is reported, while FAR names one that the box shut out and is dropped
  // without a message.
  const std::string runways =
      "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"lighted\",\"closed\","
      "\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\",\"le_heading_degT\","
      "\"he_ident\",\"he_latitude_deg\",\"he_longitude_deg\",\"he_elevation_ft\",\"he_heading_degT\"\n"
      "10,1,\"GOOD\",3000,75,\"TURF-G\",0,0,\"09\",40.5,-74.51,,,\"27\",40.5,-74.49,,\n"
      "11,9,\"NOPE\",3000,75,\"ASP\",0,0,\"09\",,,,,\"27\",,,,\n"
      "12,4,\"FAR\",3000,75,\"ASP\",0,0,\"09\",,,,,\"27\",,,,\n";
  // Both rows carry the same variation, but VVV has no frequency and is refused, which leaves NNN
  // as the only source of a variation.
  const std::string navaids =
      "\"id\",\"ident\",\"name\",\"type\",\"frequency_khz\",\"latitude_deg\",\"longitude_deg\","
      "\"magnetic_variation_deg\",\"usageType\",\"associated_airport\"\n"
      "20,\"VVV\",\"Vee\",\"VOR\",,40.6,-74.6,-12.5,\"LO\",\n"
      "21,\"NNN\",\"En\",\"NDB\",350,40.6,-74.6,-12.5,\"LO\",\n";
  ImportReport report;
  // After the switch come west, east, south and north in degrees. GOOD at 40.5, -74.5 lies inside,
  // FAR at 10, 10 does not.
  ImportBox box{true, -76, -72, 39, 42};
  OurAirportsImporter importer(report, box);
  // The order is airports, runways, frequencies, navaids. All four are plain texts, so swapped
  // arguments would still compile.
  importer.ImportTexts(airports, runways, "", navaids);

  ASSERT_EQ(importer.Airports().size(), 1u);  // FAR lies outside the box
  const auto& good = importer.Airports()[0];
  EXPECT_EQ(good.record.elevation, 100);
  // The sign turns over on import: -12.5 in the table means west, which the record holds as +12.5.
  EXPECT_NEAR(good.record.magVar, 12.5, 1e-6);  // from NNN, 6 nm away
  ASSERT_EQ(good.details.runways.size(), 1u);
  const RunwayRecord& r = good.details.runways[0];
  EXPECT_EQ(r.surface, 6);
  // An empty elevation becomes the "no altitude" value and not 0, which would be a real elevation
  // at sea level.
  EXPECT_EQ(r.lowEndElev, kNoAltitude);
  // No headings in the row: they follow from the end positions, then become magnetic.
  EXPECT_NEAR(r.lowEndHeading, 90.0 + 12.5, 0.01);
  EXPECT_NEAR(r.highEndHeading, 270.0 + 12.5, 0.01);
  EXPECT_EQ(importer.Navaids().size(), 1u);

  // The order counts as well as the wording: navaids are reported first, then airports, then
  // runways. FAR and its runway must leave no line here.
  std::vector<std::string> expected = {
      "navaids.csv:2: Frequency missing or invalid; navaid VVV skipped.",
      "airports.csv:3: Position missing or invalid; airport BADPOS skipped.",
      "airports.csv:4: Identifier missing or longer than 11 characters; airport skipped.",
      "airports.csv:6: Airport GOOD listed twice; the later row is skipped.",
      "runways.csv:3: Airport NOPE not in airports.csv; row skipped.",
  };
  EXPECT_EQ(report.Lines(), expected);
}

// Checks which identifier an airport ends up with when its own is only a number, and how the tower
// answer depends on the frequencies.
TEST(OurAirportsRows, IdentifiersPilotsKnowAndTowerFlags) {
  // Row order matters: KHPN must come before US-0001, whose GPS code is also KHPN, so that the
  // code is already taken when the last row asks for it.
  const std::string airports =
      "id,ident,type,name,latitude_deg,longitude_deg,elevation_ft,gps_code,local_code\n"
      "20612,US-11537,small_airport,Numbered,41.0359,-75.1608,476,,NY99\n"
      "20618,US-11538,small_airport,Nameless,41.577,-73.732349,338,,\n"
      "1,KHPN,medium_airport,Westchester,41.067,-73.7076,439,KHPN,HPN\n"
      "2,K0W3,small_airport,Harford,39.5668,-76.2024,409,K0W3,0W3\n"
      "3,US-0001,small_airport,Taken,41.1,-74.1,100,KHPN,\n";
  // The first airport is named here by its table identifier US-11537, not by NY99, so the link has
  // to work although the airport is renamed.
  const std::string frequencies =
      "id,airport_ref,airport_ident,type,description,frequency_mhz\n"
      "1,1,KHPN,TWR,TOWER,119.7\n"
      "2,2,K0W3,CTAF,CTAF,123.0\n"
      "3,20612,US-11537,UNIC,UNICOM,122.8\n";
  ImportReport report;
  OurAirportsImporter importer(report, ImportBox());
  importer.ImportTexts(airports, "", frequencies, "");
  ASSERT_EQ(importer.Airports().size(), 5u);
  struct Case {
    const char* key;
    uint32_t tower;  // 1 yes, 2 no
  } cases[] = {
      {"a.NY99", 2},       // OurAirports' number replaced by the local code; its frequencies: no tower
      {"a.US-11538", 2},   // no code of its own: kept, but off the long ranges
      {"a.KHPN", 1},       // a tower frequency
      {"a.K0W3", 2},       // frequencies, but none of a tower
      {"a.US-0001", 2},    // its GPS code belongs to another field already
  };
  // The cases follow the order of the airport rows, so one index serves both lists. The size
  // asserted above keeps it in range.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& a = importer.Airports()[i];
    EXPECT_EQ(std::string(a.record.GetKey()), cases[i].key);
    // Cutting the two characters "a." from the key leaves the identifier, so key and airportId
    // must change together: "a.NY99" goes with "NY99".
    EXPECT_EQ(a.record.airportId, std::string(cases[i].key).substr(2));
    // The importer is asked, not the record alone, because the same airport gets a different
    // answer when no frequency table was read.
    EXPECT_EQ(importer.TowerBits(a), cases[i].tower) << cases[i].key;
  }
  // The frequency of the numbered field still reached it through the table's own ident.
  EXPECT_EQ(importer.Airports()[0].details.frequencies.size(), 1u);

  // Without a frequency table nothing is known of towers.
  OurAirportsImporter noFrequencies(report, ImportBox());
  noFrequencies.ImportTexts(airports, "", "", "");
  // KHPN, which gave 1 above, now gives 0, the third state beside yes and no.
  EXPECT_EQ(noFrequencies.TowerBits(noFrequencies.Airports()[2]), 0u);
  EXPECT_EQ(noFrequencies.TowerBits(noFrequencies.Airports()[1]), 2u) << "a bare number stays off the long ranges";
}

// LONE has true headings but no navaid to supply a variation. A true heading must not pass for a
// magnetic one, so 175 is given up and not stored as it stands.
TEST(OurAirportsRows, WithoutAKnownVariationRunwayHeadingsStayUnknown) {
  ImportReport report;
  OurAirportsImporter importer(report, ImportBox());
  importer.ImportTexts(
      "id,ident,type,name,latitude_deg,longitude_deg,elevation_ft\n1,LONE,small_airport,Lone,10,10,5\n",
      "id,airport_ref,airport_ident,le_ident,le_heading_degT,he_ident,he_heading_degT\n1,1,LONE,18,175,36,355\n",
      "", "");
  ASSERT_EQ(importer.Airports().size(), 1u);
  ASSERT_EQ(importer.Airports()[0].details.runways.size(), 1u);
  EXPECT_EQ(importer.Airports()[0].details.runways[0].lowEndHeading, kNoAngle);
  // The variation is a float, so the constant is narrowed to the same precision before the two are
  // compared.
  EXPECT_EQ(importer.Airports()[0].record.magVar, static_cast<float>(kNoAngle));
}

// Checks the text lookups directly: several spellings share one code, and lower case is accepted.
TEST(OurAirportsRows, TypeAndSurfaceTexts) {
  EXPECT_STREQ(FrequencyShortName(FrequencyTypeOf("UNICOM")), "UNIC");
  EXPECT_STREQ(FrequencyShortName(FrequencyTypeOf("a/d")), "A/D");
  EXPECT_STREQ(FrequencyShortName(FrequencyTypeOf("CLNC DEL")), "CLD");
  EXPECT_EQ(FrequencyTypeOf("WEATHER"), kFrequencyTypeUnknown);
  struct Case {
    const char* text;
    int code;
  };
  // The last two entries differ on purpose: no text at all gives 0, while a text that matches no
  // known surface gives 9.
  const Case cases[] = {{"ASPH-G", 1}, {"Concrete", 3}, {"PEM", 4}, {"TURF", 6}, {"GRS", 6}, {"GRVL", 8},
                        {"DIRT", 7},   {"WATER", 10},   {"", 0},    {"X-Y", 9}};
  for (const Case& c : cases) EXPECT_EQ(SurfaceCodeOf(c.text), c.code) << c.text;
}

// Compares the file with the imported values, allowing for the precision lost in storage.
TEST_F(OurAirportsImport, WrittenFileReadsBackAsImported) {
  NavDbWriter writer;
  importer.WriteTo(writer);
  test::TempFolder folder;
  std::string path = folder.File("import.ng2");
  std::string error;
  ASSERT_TRUE(writer.Write(path, &error)) << error;
  BinaryDatabaseSet set;
  // AddFile answers with an error text, so an empty one means the file was accepted. Write above
  // returns a bool and fills the text it is given.
  ASSERT_EQ(set.AddFile(path), "");
  const NavRecord* khpn = set.FindNav("a.KHPN");
  ASSERT_NE(khpn, nullptr);
  EXPECT_NEAR(LatDeg(khpn->position), 41.067001, 1e-6);
  auto details = set.FindAirportDetails("KHPN", false);
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(details->runways.size(), 2u);
  // Headings are stored to a tenth of a degree.
  EXPECT_NEAR(details->runways[0].lowEndHeading, 115.3, 0.051);
  EXPECT_NEAR(details->runways[1].highEndHeading, 330 + 13.285, 0.051);
  EXPECT_EQ(details->frequencies.size(), 8u);
  const NavRecord* cmk = set.FindNav("v.CMK");
  ASSERT_NE(cmk, nullptr);
  EXPECT_EQ(cmk->GetFreqText(), "116.6");
}

}  // namespace
}  // namespace kestra
