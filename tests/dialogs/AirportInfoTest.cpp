/*
 * Checks what the airport dialog shows and does, using one airport built in a test database.
 * AirportInfo finds the record and its details through the document, and the free functions in
 * airport_info turn those into display text. Starting an approach changes the document's leg, so a
 * later AirportInfo on the same document can show the runway end in use. Where no approach can
 * start, the caller gets a course to offer instead.
 */
#include <gtest/gtest.h>

#include "app/dialogs/AirportInfo.h"
#include "navdb/FrequencyTypes.h"
#include "nav/DocumentFixture.h"

namespace kestra {
namespace {

using test::Deg;

// The single khz flag marks both frequencies. A frequency of 0 stands for an absent one and gets
// no line in the text.
FrequencyRecord Frequency(const char* type, const char* name, double f1, double f2 = 0, bool khz = false) {
  FrequencyRecord f;
  f.type = FrequencyTypeFromShortName(type);
  f.name = name;
  f.freq1 = f1;
  f.freq2 = f2;
  f.freq1InKhz = f.freq2InKhz = khz;
  return f;
}

// Positions, headings and flags keep their defaults, so a test runway has no threshold or heading
// until SetUp() adds them.
RunwayRecord Runway(const char* low, const char* high, int length, int width, int lowElev, int highElev) {
  RunwayRecord r;
  r.lowEndIdent = low;
  r.highEndIdent = high;
  r.length = length;
  r.width = width;
  r.lowEndElev = lowElev;
  r.highEndElev = highElev;
  r.surface = 1;
  return r;
}

// An airport with four runways and six frequencies in the document's database.
class AirportInfoTest : public test::DocumentFixture {
 protected:
  void SetUp() override {
    // AddAirport() returns a reference into the database's record, so the assignments below change
    // the stored airport. Records and details go in before MakeDoc() builds the document on them.
    AirportRecord& a = AddAirport("KHPN", Deg(41.067, -73.7076), 439);
    a.airportId = "KHPN-ID";
    a.SetName("WESTCHESTER CO");
    a.flags = 4 | 1;  // public, tower
    a.info = "Medium airport";
    auto details = std::make_unique<AirportDetails>();
    details->airportId = "KHPN-ID";
    details->ident = "KHPN";
    // Two entries have no name and must show the long name of their type, such as TOWER for TWR.
    // UNIC has only its second frequency.
    details->frequencies = {Frequency("TWR", "", 118.3),
                            Frequency("GND", "GROUND", 121.8),
                            Frequency("ATIS", "ATIS", 133.8),
                            Frequency("APP", "NEW YORK APP", 120.8, 126.4),
                            Frequency("CLD", "CLNC DEL", 127.25),
                            Frequency("UNIC", "", 0.0, 122.95)};
    details->runways = {Runway("16", "34", 6549, 150, 392, 439), Runway("11", "29", 4451, 150, kNoAltitude, 400),
                        Runway("H1", "H1X", 0, 0, kNoAltitude, kNoAltitude),
                        Runway("4", "22", 3000, 75, kNoAltitude, kNoAltitude)};
    // Only the first runway gets threshold positions, so only 16 and 34 can start an approach.
    // Runway end 4 gets just a heading, which serves as an offered course.
    details->runways[0].highEndPos = Deg(41.06, -73.70);
    details->runways[0].highEndHeading = 338;
    details->runways[0].lowEndPos = Deg(41.08, -73.71);
    details->runways[0].lowEndHeading = 158;
    details->runways[0].flags = 0x1 | 0x4;  // low end: right pattern, good markings
    details->runways[3].lowEndHeading = 42;
    db.AddAirportDetails(std::move(details));
    MakeDoc();
  }
};

TEST_F(AirportInfoTest, OverviewOfTheAirport) {
  AirportInfo info(*doc, "a.KHPN");
  ASSERT_TRUE(info.Valid());
  const airport_info::Overview o = airport_info::OverviewOf(info.Record());
  EXPECT_EQ(o.name, "WESTCHESTER CO");
  EXPECT_EQ(o.ident, "KHPN");
  // 0.067 degrees is 4.02 minutes; for the longitude, 0.7076 degrees is 42.456 minutes, rounded to
  // 42.46.
  EXPECT_EQ(o.latitude, "41\xB0 04.02' N");
  EXPECT_EQ(o.longitude, "73\xB0 42.46' W");
  EXPECT_EQ(o.elevation, "439 ft msl");
  EXPECT_EQ(o.info, "USE: PUBLIC\r\n\r\nTOWER: YES\r\n\r\nMedium airport");
  // Unknown elevation and position show nothing and "N/A".
  AirportRecord bare;
  bare.SetKey("a.X1");
  EXPECT_EQ(airport_info::OverviewOf(bare).elevation, "");
  EXPECT_EQ(airport_info::OverviewOf(bare).latitude, "N/A");
  EXPECT_FALSE(AirportInfo(*doc, "a.NONE").Valid());
}

TEST_F(AirportInfoTest, FrequenciesInTheirOrder) {
  AirportInfo info(*doc, "a.KHPN");
  EXPECT_EQ(airport_info::FrequencyText(info.Details()),
            "TWR\tTOWER\r\n\t118.3 MHz\r\n\r\n"
            "GND\tGROUND\r\n\t121.8 MHz\r\n\r\n"
            "ATIS\tATIS\r\n\t133.8 MHz\r\n\r\n"
            "APP\tNEW YORK APP\r\n\t120.8 MHz\r\n\t126.4 MHz\r\n\r\n"
            "CLD\tCLNC DEL\r\n\t127.25 MHz\r\n\r\n"
            "UNIC\tUNICOM OR CTAF/UNICOM\r\n\t122.95 MHz\r\n\r\n");
  EXPECT_EQ(airport_info::FrequencyText(nullptr), "");
}

TEST_F(AirportInfoTest, RunwayEndsAndTheirTexts) {
  AirportInfo info(*doc, "a.KHPN");
  ASSERT_TRUE(info.Details());
  // Each runway adds its low end and then its high end, so item 2n is the low end of runway n and
  // item 2n + 1 its high end. RunwayEndOf() takes the same numbering: item 3 is the high end of
  // the second runway, 29.
  EXPECT_EQ(airport_info::RunwayEnds(info.Details()),
            (std::vector<std::string>{"16", "34", "11", "29", "H1", "H1X", "4", "22"}));
  EXPECT_TRUE(airport_info::RunwayEnds(nullptr).empty());
  struct Case {
    size_t item;
    const char* length;
    const char* width;
    const char* elevation;
  };
  const Case cases[] = {
      {0, "6549 ft / 1996 mt", "150 ft / 46 mt", "392 ft msl"},
      {1, "6549 ft / 1996 mt", "150 ft / 46 mt", "439 ft msl"},
      {2, "4451 ft / 1357 mt", "150 ft / 46 mt", "439 ft msl (Airport)"},  // end without elevation
      {3, "4451 ft / 1357 mt", "150 ft / 46 mt", "400 ft msl"},
      {4, "???", "???", "439 ft msl (Airport)"},
      {7, "3000 ft / 914 mt", "75 ft / 23 mt", "439 ft msl (Airport)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const airport_info::RunwayEnd end = airport_info::RunwayEndOf(*info.Details(), c.item, info.Elevation());
    EXPECT_EQ(end.length, c.length);
    EXPECT_EQ(end.width, c.width);
    EXPECT_EQ(end.elevation, c.elevation);
    EXPECT_EQ(end.surface, "ASPHALT");
  }
  EXPECT_EQ(airport_info::RunwayEndOf(*info.Details(), 0, 439).info, "PATTERN: RIGHT\r\n\r\nMARKINGS: GOOD\r\n");
  // Neither the end's nor the airport's elevation known.
  EXPECT_EQ(airport_info::RunwayEndOf(*info.Details(), 2, kNoAltitude).elevation, "N/A");
}

TEST_F(AirportInfoTest, GotoStartsTheApproachOrOffersACourse) {
  TickAt(Deg(41.3, -73.8), 120, 160);
  AirportInfo info(*doc, "a.KHPN");
  EXPECT_FALSE(info.ApproachChoiceDisabled());
  EXPECT_TRUE(info.Preselected().empty());
  // 99 is none of the expected courses, so a call that left the variable untouched would be
  // noticed below.
  int course = 99;
  ASSERT_TRUE(info.StartApproach("16", course));
  EXPECT_TRUE(doc->Leg().approachMode);
  EXPECT_EQ(doc->Leg().activeIdent, "KHPN 16");
  // The next opening shows the runway end being flown.
  EXPECT_EQ(AirportInfo(*doc, "a.KHPN").Preselected(), "16");

  // Ends without a threshold: the heading, else the runway number times ten, else none.
  EXPECT_FALSE(info.StartApproach("4", course));
  // The stored heading wins over the runway number, which would give 40.
  EXPECT_EQ(course, 42);
  EXPECT_FALSE(info.StartApproach("29", course));
  EXPECT_EQ(course, 290);
  EXPECT_FALSE(info.StartApproach("H1", course));
  // H1 has neither a heading nor a number to multiply, and -1 tells the caller there is no course
  // to offer.
  EXPECT_EQ(course, -1);
  EXPECT_FALSE(info.StartApproach("", course));
}

TEST_F(AirportInfoTest, MapEditModeOffersNoApproach) {
  // The mode belongs to the document, so the AirportInfo is created after the switch.
  doc->ToggleEditMode();
  EXPECT_TRUE(AirportInfo(*doc, "a.KHPN").ApproachChoiceDisabled());
}

}  // namespace
}  // namespace kestra
