/*
 * Checks the navigation records by themselves, without a database or a file: keys, type bits,
 * names, display texts, copies and the code tables behind them. Records are filled in directly and
 * their texts compared character by character, so trailing spaces and line breaks matter. Airport
 * texts that depend on frequencies receive the details as an argument, which keeps these tests
 * independent of any published database.
 */
#include <gtest/gtest.h>

#include "navdb/AirportDetails.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/FrequencyTypes.h"
#include "navdb/NdbRecord.h"
#include "navdb/RunwayTexts.h"
#include "navdb/VorRecord.h"

namespace kestra {
namespace {

TEST(NavRecordKey, ThirteenCharactersFitFourteenDoNot) {
  FixRecord fix;
  ASSERT_TRUE(fix.SetKey("f.ABCDEFGHIJK"));  // 13
  // The limit includes the two characters of the prefix, which leaves eleven for the identifier. A
  // key that is refused leaves the earlier one unchanged.
  EXPECT_FALSE(fix.SetKey("f.ABCDEFGHIJKL"));  // 14
  EXPECT_STREQ(fix.GetKey(), "f.ABCDEFGHIJK");
  EXPECT_STREQ(fix.GetKey(true), "ABCDEFGHIJK");
}

TEST(NavRecordTypes, BitsAndPrefixes) {
  EXPECT_EQ(VorRecord().GetType(), 1);
  EXPECT_EQ(NdbRecord().GetType(), 2);
  EXPECT_EQ(FixRecord().GetType(), 4);
  EXPECT_EQ(ElevatedSiteRecord().GetType(), 8);
  // The types are bits: 24 is 16 + 8, so an airport also carries the bit of an elevated site and a
  // test for that bit finds both.
  EXPECT_EQ(AirportRecord().GetType(), 24);
}

TEST(NavRecordNames, RadioNamesKeepTwentyCharactersFixNamesAnyLength) {
  VorRecord vor;
  vor.SetName("ABCDEFGHIJKLMNOPQRSTUVWXY");
  // The 25 letters are cut after the twentieth; a longer name is shortened and not refused.
  EXPECT_STREQ(vor.GetName(), "ABCDEFGHIJKLMNOPQRST");
  AirportRecord airport;
  airport.SetName("A VERY LONG AIRPORT NAME INDEED");
  EXPECT_EQ(std::string(airport.GetName()).size(), 20u);

  FixRecord fix;
  fix.SetKey("f.MERIT");
  EXPECT_STREQ(fix.GetName(), "MERIT");  // no name: the identifier
  fix.SetName("A FIX WITH A NAME LONGER THAN TWENTY");
  EXPECT_STREQ(fix.GetName(), "A FIX WITH A NAME LONGER THAN TWENTY");
}

TEST(NavRecordFreqText, VorAndNdbTrimming) {
  struct Case {
    float frequency;
    const char* vor;
    const char* ndb;
  } cases[] = {
      {113.9f, "113.9", "113.9"}, {113.0f, "113.0", "113"}, {108.05f, "108.05", "108.05"},
      {375.0f, "375.0", "375"},   {415.5f, "415.5", "415.5"}, {0.0f, "", ""},
  };
  for (const Case& c : cases) {
    VorRecord vor;
    vor.frequency = c.frequency;
    NdbRecord ndb;
    ndb.frequency = c.frequency;
    EXPECT_EQ(vor.GetFreqText(), c.vor) << c.frequency;
    EXPECT_EQ(ndb.GetFreqText(), c.ndb) << c.frequency;
  }
  EXPECT_EQ(FixRecord().GetFreqText(), "");
}

TEST(NavRecordClone, CopiesEveryFieldIntoAnIndependentRecord) {
  AirportRecord airport;
  airport.SetKey("a.KJFK");
  airport.SetName("JOHN F KENNEDY INTL");
  airport.position = GeoPoint(0.7, -1.3);
  airport.elevation = 13;
  airport.magVar = 13.0f;
  airport.airportId = "04508.*A";
  airport.flags = 0x105;
  airport.info = "remarks";
  airport.statusByte = 2;
  airport.sourceLetter = 'K';
  std::unique_ptr<NavRecord> copy = airport.Clone();
  // The original is changed after the copy was made, so a string shared between the two would show
  // up in the checks below.
  airport.SetName("CHANGED");
  airport.info = "changed";
  // Clone returns a pointer to the base type; the cast shows that the object behind it is still a
  // full airport record.
  auto* clone = dynamic_cast<AirportRecord*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_STREQ(clone->GetKey(), "a.KJFK");
  EXPECT_STREQ(clone->GetName(), "JOHN F KENNEDY INTL");
  EXPECT_EQ(clone->position, GeoPoint(0.7, -1.3));
  EXPECT_EQ(clone->elevation, 13);
  EXPECT_EQ(clone->airportId, "04508.*A");
  EXPECT_EQ(clone->flags, 0x105u);
  EXPECT_EQ(clone->info, "remarks");
  EXPECT_EQ(clone->statusByte, 2);
  EXPECT_EQ(clone->sourceLetter, 'K');

  FixRecord fix;
  fix.SetKey("f.U.HOME");
  std::unique_ptr<NavRecord> fixCopy = fix.Clone();
  // The copy was made while the fix had no name, so it goes on answering with its own identifier.
  // Only the leading "f." is removed, and the second dot stays.
  fix.SetName("later");
  EXPECT_STREQ(fixCopy->GetName(), "U.HOME");
}

TEST(AirportRecordTexts, FreqTextPrefixAndElevation) {
  AirportDetails towered;
  towered.frequencies.push_back(FrequencyRecord{FrequencyTypeFromShortName("TWR"), "", 118.3});
  AirportDetails groundOnly;
  groundOnly.frequencies.push_back(FrequencyRecord{FrequencyTypeFromShortName("GND"), "", 121.9});
  AirportDetails unicom;
  unicom.frequencies.push_back(FrequencyRecord{FrequencyTypeFromShortName("UNIC"), "", 122.8});

  AirportRecord airport;
  airport.elevation = 1234;
  // The two leading spaces appear for a tower or a UNICOM frequency, but not for ground alone or
  // without details.
  EXPECT_EQ(airport.FreqTextWith(nullptr), "1234msl");
  EXPECT_EQ(airport.FreqTextWith(&towered), "  1234msl");
  EXPECT_EQ(airport.FreqTextWith(&groundOnly), "1234msl");
  EXPECT_EQ(airport.FreqTextWith(&unicom), "  1234msl");
  airport.elevation = kNoAltitude;
  // An unknown elevation removes the number but not the prefix, so the text can be two spaces and
  // nothing else.
  EXPECT_EQ(airport.FreqTextWith(&towered), "  ");
  EXPECT_EQ(airport.FreqTextWith(nullptr), "");
}

TEST(AirportRecordTexts, InfoTextLines) {
  AirportRecord airport;
  // Here 4 gives public use, 1 a tower, bit 8 100LL and bit 10 JET/A. Each fuel name is followed
  // by a space, the last one too.
  airport.flags = kAirportUserEntry | 4 | 1 | (1u << 8) | (1u << 10);
  airport.info = "Remarks.";
  EXPECT_EQ(airport.GetInfoText(),
            "*WARNING: User database entry.\r\n\r\nUSE: PUBLIC\r\n\r\nTOWER: YES\r\n\r\n"
            "FUEL: 100LL JET/A \r\n\r\nRemarks.");
  airport.flags = 8 | 2;  // private: the tower line is left out
  airport.info.clear();
  EXPECT_EQ(airport.GetInfoText(), "USE: PRIVATE\r\n\r\n");
  // The use is read from two bits together: 4 is public, 8 private and 12 military. Testing the
  // bits one by one would take 12 for public or private.
  airport.flags = 12 | 2 | (1u << 16);
  EXPECT_EQ(airport.GetInfoText(), "USE: MILITARY\r\n\r\nTOWER: NO\r\n\r\nFUEL: JET/A+ \r\n\r\n");
  EXPECT_TRUE(AirportRecord{}.GetInfoText().empty());
}

TEST(RunwayRecordTexts, EndTextPatternMarkingsLightsAndInfo) {
  RunwayRecord runway;
  // One flags field holds both ends: 0x100 and 0x800 belong to the high end, 2 to the low end. The
  // remarks in info are shared and close the text of either end.
  runway.flags = 0x100 | 0x800 | 2;  // high: right, fair; low: left
  runway.highEndLights = {5, 29, 49, 57};  // only HIRL has a text
  runway.lowEndLights = {50, 0, 0, 0};
  runway.info = "Displaced threshold.";
  EXPECT_EQ(runway.GetEndText(true),
            "PATTERN: RIGHT\r\n\r\nMARKINGS: FAIR\r\n\r\nHIRL - High Intensity Rwy Lgts\r\n"
            "Displaced threshold.");
  EXPECT_EQ(runway.GetEndText(false),
            "PATTERN: LEFT\r\n\r\nPAPI - Precision Approach Path Indicator\r\nDisplaced threshold.");
  RunwayRecord bare;
  // Lighting codes without a text add nothing, not even an empty line. That holds for gaps in the
  // table, such as 29 and 49, and for 200.
  bare.highEndLights = {29, 49, 200, 0};
  EXPECT_EQ(bare.GetEndText(true), "");
}

TEST(RunwayRecordTexts, SurfacesAndLightingTable) {
  EXPECT_STREQ(SurfaceText(1), "ASPHALT");
  EXPECT_STREQ(SurfaceText(10), "WATER");
  EXPECT_STREQ(SurfaceText(11), "UNKNOWN");
  EXPECT_STREQ(SurfaceText(255), "UNKNOWN");
  EXPECT_EQ(SurfaceFromText("GRASS"), 6);
  // A name that is not in the table gives 0, which the loop below does not count as a hard
  // surface.
  EXPECT_EQ(SurfaceFromText("TARMAC"), 0);
  RunwayRecord runway;
  for (int code = 0; code <= 11; ++code) {
    runway.surface = static_cast<uint8_t>(code);
    EXPECT_EQ(runway.IsHardSurface(), code >= 1 && code <= 5) << code;
  }
  EXPECT_STREQ(LightingText(10), "A\t- ALSF-2");
  // The text ends in the single byte A9 and is therefore not valid UTF-8.
  EXPECT_STREQ(LightingText(22), "BN - Former NATO Standard\xA9");
  EXPECT_STREQ(LightingText(56), "LCVASI - Low Cost Visual Approach Slope Indicator");
  for (int code : {0, 29, 49, 57, 255}) EXPECT_STREQ(LightingText(code), "") << code;
}

TEST(RunwayRecordEnds, PositionAndElevationKnown) {
  RunwayRecord runway;
  EXPECT_FALSE(runway.HasEndPosition(true));
  runway.highEndPos = GeoPoint(0.7, -1.2);
  // A position alone is not enough; the end counts as placed only once its heading is known too.
  EXPECT_FALSE(runway.HasEndPosition(true));  // heading unknown
  runway.highEndHeading = 270.0;
  EXPECT_TRUE(runway.HasEndPosition(true));
  EXPECT_FALSE(runway.HasEndElevation(true, kNoAltitude));
  // The second argument stands in for an end elevation that is not known, so 120 is enough here.
  // Once the end has its own 100, kNoAltitude does no harm.
  EXPECT_TRUE(runway.HasEndElevation(true, 120));
  runway.highEndElev = 100;
  EXPECT_TRUE(runway.HasEndElevation(true, kNoAltitude));
  EXPECT_FALSE(runway.HasEndElevation(false, 120));  // low end has no position
}

TEST(FrequencyRecordFormat, TrimsZerosAndAddsUnits) {
  // The first argument of FormatFreq picks the frequency. With true as the second it returns the
  // bare number; with false it adds a tab, the unit and a line break, MHz for the first frequency
  // and KHz for the second.
  FrequencyRecord f{27, "", 118.0, 121.975, false, true};
  EXPECT_EQ(f.FormatFreq(1, true), "118.0");
  EXPECT_EQ(f.FormatFreq(2, true), "121.975");
  EXPECT_EQ(f.FormatFreq(1, false), "\t118.0 MHz\r\n");
  EXPECT_EQ(f.FormatFreq(2, false), "\t121.975 KHz\r\n");
  // With an empty name, the long name of type 27 is used.
  EXPECT_EQ(f.DisplayName(), "TOWER");
  f.name = "KENNEDY TOWER";
  EXPECT_EQ(f.DisplayName(), "KENNEDY TOWER");
}

TEST(FrequencyTypeTable, FortyNineTypes) {
  EXPECT_STREQ(FrequencyShortName(0), "ACC");
  EXPECT_STREQ(FrequencyShortName(27), "TWR");
  EXPECT_STREQ(FrequencyLongName(4), "AUTOMATIC TERMINAL INFO  SVC");
  EXPECT_STREQ(FrequencyShortName(48), "UNK");
  // Valid types run from 0 to 48. Numbers outside give an empty text, so the -1 of a failed lookup
  // can be passed back in.
  EXPECT_STREQ(FrequencyShortName(49), "");
  EXPECT_STREQ(FrequencyShortName(-1), "");
  EXPECT_EQ(FrequencyTypeFromShortName("CTAF"), 29);
  // The lookup distinguishes upper and lower case.
  EXPECT_EQ(FrequencyTypeFromShortName("twr"), -1);
}

TEST(AirportDetailsLookups, FindRunwayAndAppendFrequency) {
  AirportDetails details;
  RunwayRecord r1;
  r1.highEndIdent = "31L";
  r1.lowEndIdent = "13R";
  RunwayRecord r2;
  r2.highEndIdent = "22R";
  r2.lowEndIdent = "4L";
  details.runways = {r1, r2};
  // Either end names the runway: "4L" is the low end of the second, "31L" the high end of the
  // first.
  EXPECT_EQ(details.FindRunway("4L"), &details.runways[1]);
  EXPECT_EQ(details.FindRunway("31L"), &details.runways[0]);
  EXPECT_EQ(details.FindRunway("9"), nullptr);

  // The first entry has its first frequency, the second only its second, and the third neither.
  // They print as 119.1, 121.9 and N/A.
  details.frequencies = {FrequencyRecord{27, "", 119.1, 0.0},
                         FrequencyRecord{13, "", 0.0, 121.9},
                         FrequencyRecord{4, "", 0.0, 0.0}};
  std::string text;
  EXPECT_TRUE(details.AppendFrequency("TWR", text));
  EXPECT_TRUE(details.AppendFrequency("GND", text));
  EXPECT_TRUE(details.AppendFrequency("ATIS", text));
  // A type the airport lacks returns false and leaves the text as it was. Line breaks go between
  // entries only, so none is left at the end.
  EXPECT_FALSE(details.AppendFrequency("CTAF", text));
  EXPECT_EQ(text, "TWR 119.1\nGND 121.9\nATIS N/A");

  AirportDetails copy = details;
  details.runways.clear();
  EXPECT_EQ(copy.runways.size(), 2u);
}

}  // namespace
}  // namespace kestra
