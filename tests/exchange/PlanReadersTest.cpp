#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/PlanFormats.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

std::string Sample(const char* name) { return std::string(KESTRA_TEST_DATA) + "/exchange/" + name; }

// The four hand-written files of one flight (tests/data/exchange/README.md): what each format
// says of its five waypoints.
TEST(PlanReaders, HandWrittenFilesGiveTheirWaypoints) {
  using K = WaypointKind;
  struct Expected {
    const char* file;
    const char* plan;
    const char* lakeIdent;
    K kinds[5];
    int altitudes[5];
    size_t notes;
    const char* firstNote;
  };
  const int none = kNoAltitude;
  const Expected files[] = {
      {"hpn-bdl.gpx", "KHPN to KBDL", "LKMAH", {K::kAirport, K::kVor, K::kUnknown, K::kVor, K::kAirport},
       {440, 4500, none, none, none}, 1, "Left out: the file's 1 waypoint outside its route (<wpt>)."},
      {"hpn-bdl.fpl", "KHPN TO KBDL", "LKMAH", {K::kAirport, K::kVor, K::kUser, K::kVor, K::kAirport},
       {none, none, none, none, none}, 0, ""},
      {"hpn-bdl.lnmpln", "KHPN TO KBDL", "LKMAH", {K::kAirport, K::kVor, K::kUser, K::kVor, K::kAirport},
       {none, 4500, 4500, 3500, none}, 2, "Left out: the approach ILS06 (Kestra flies no procedures)."},
      {"hpn-bdl.fms", "KHPN TO KBDL", "+41.373_-73.735", {K::kAirport, K::kVor, K::kUser, K::kVor, K::kAirport},
       {none, 4500, 4500, 3500, none}, 2, "Left out: the approach I06 (Kestra flies no procedures)."},
  };
  const GeoPoint positions[5] = {Deg(41.067001, -73.707603), Deg(41.280102, -73.581398), Deg(41.3725, -73.735),
                                 Deg(41.160702, -73.124496), Deg(41.938510, -72.688066)};
  for (const Expected& e : files) {
    SCOPED_TRACE(e.file);
    ExchangePlan plan;
    ASSERT_EQ(ReadExchangePlanFile(Sample(e.file), *PlanFormatOf(e.file), plan), "");
    EXPECT_EQ(plan.name, e.plan);
    ASSERT_EQ(plan.waypoints.size(), 5u);
    const char* idents[5] = {"KHPN", "CMK", e.lakeIdent, "BDR", "KBDL"};
    for (size_t i = 0; i < 5; ++i) {
      const ExchangeWaypoint& w = plan.waypoints[i];
      EXPECT_EQ(w.ident, idents[i]) << i;
      EXPECT_EQ(w.kind, e.kinds[i]) << i;
      EXPECT_LT(DistanceNm(w.position, positions[i]), 0.001) << i;
      EXPECT_EQ(w.altitudeFt, e.altitudes[i]) << i;
    }
    ASSERT_EQ(plan.notes.size(), e.notes);
    if (e.notes) {
      EXPECT_EQ(plan.notes[0], e.firstNote);
    }
  }
}

TEST(PlanReaders, FormatsAreToldByTheirExtensionInAnyCase) {
  EXPECT_EQ(PlanFormatOf("/x/TRIP.GPX"), PlanFormat::kGpx);
  EXPECT_EQ(PlanFormatOf("trip.Fpl"), PlanFormat::kGarmin);
  EXPECT_EQ(PlanFormatOf("trip.lnmpln"), PlanFormat::kLittleNavmap);
  EXPECT_EQ(PlanFormatOf("trip.fms"), PlanFormat::kXPlane);
  EXPECT_EQ(PlanFormatOf("trip.fp"), PlanFormat::kKestra);
  EXPECT_EQ(PlanFormatOf("trip.txt"), PlanFormat::kFliteStar);
  EXPECT_FALSE(PlanFormatOf("trip.kml"));
  EXPECT_FALSE(PlanFormatOf("gpx"));
}

// Other programs' habits the documentation allows: a GPX without a route is its waypoints,
// in order; GPX 1.0; a Garmin file without a route is its table; a route point the table
// lacks keeps its identifier; the X-Plane file's LF line ends.
TEST(PlanReaders, PlansWithoutARouteAndReferencesWithoutAnEntry) {
  struct Case {
    PlanFormat format;
    const char* text;
    std::vector<std::string> idents;
    bool firstHasPosition;
    const char* note;
  };
  const Case cases[] = {
      {PlanFormat::kGpx,
       "<gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\"><wpt lat=\"41\" lon=\"-73\"><name>A</name>"
       "</wpt><wpt lat=\"41.1\" lon=\"-73.1\"><name>B</name></wpt></gpx>",
       {"A", "B"}, true, ""},
      {PlanFormat::kGarmin,
       "<flight-plan xmlns=\"http://www8.garmin.com/xmlschemas/FlightPlan/v1\"><waypoint-table><waypoint>"
       "<identifier>A</identifier><type>INT</type><lat>41</lat><lon>-73</lon></waypoint></waypoint-table>"
       "</flight-plan>",
       {"A"}, true, "The file has no route: its waypoint table is the plan, in the table's order."},
      {PlanFormat::kGarmin,
       "<flight-plan><route><route-point><waypoint-identifier>KXYZ</waypoint-identifier><waypoint-type>AIRPORT"
       "</waypoint-type></route-point></route><waypoint-table/></flight-plan>",
       {"KXYZ"}, false, ""},
      {PlanFormat::kXPlane, "I\n1100 Version\nNUMENR 1\n11 MERIT DRCT 0 41.38 -73.14\n", {"MERIT"}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExchangePlan plan;
    ASSERT_EQ(ReadExchangePlanText(c.text, "x", c.format, plan), "");
    ASSERT_EQ(plan.waypoints.size(), c.idents.size());
    for (size_t i = 0; i < c.idents.size(); ++i) EXPECT_EQ(plan.waypoints[i].ident, c.idents[i]);
    EXPECT_EQ(plan.waypoints[0].position.IsValid(), c.firstHasPosition);
    EXPECT_EQ(plan.notes.empty() ? "" : plan.notes[0], c.note);
  }
}

// Texts in UTF-8 become the engine's single bytes and go back out as UTF-8.
TEST(PlanReaders, NamesKeepTheirAccents) {
  ExchangePlan plan;
  ASSERT_EQ(ReadExchangePlanText("<gpx><rte><rtept lat=\"46\" lon=\"7\"><name>SION</name><desc>Sion a\xC3\xA9roport"
                                 "</desc></rtept></rte></gpx>",
                                 "x.gpx", PlanFormat::kGpx, plan),
            "");
  ASSERT_EQ(plan.waypoints.size(), 1u);
  EXPECT_EQ(plan.waypoints[0].name, "Sion a\xE9roport");
  std::vector<std::string> notes;
  EXPECT_NE(ExchangePlanText(plan, PlanFormat::kLittleNavmap, notes).find("Sion a\xC3\xA9roport"), std::string::npos);
}

}  // namespace
}  // namespace kestra
