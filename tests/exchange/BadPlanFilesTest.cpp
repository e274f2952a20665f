/*
 * Gives the plan readers malformed, incomplete and oversized input, and checks the error text and
 * that the caller's plan is left alone. ReadExchangePlanText works on text in memory and puts the
 * given name before its errors, with a line number where the fault has a place and without one
 * where the whole file is at fault. ReadExchangePlanFile adds the failures of reading from disk.
 */
#include <gtest/gtest.h>

#include "exchange/PlanFormats.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// A bad file is refused with where and what; nothing of it is kept.
TEST(BadPlanFiles, AreRefusedWithLineAndReason) {
  struct Case {
    PlanFormat format;
    std::string text;
    // Searched for within the message, so a case may give just the part that matters to it.
    const char* error;
  };
  // A complete, valid point, so the cases that use it fail only because of what stands around it.
  const std::string rtept = "<rtept lat=\"41\" lon=\"-73\"><name>A</name></rtept>";
  const Case cases[] = {
      {PlanFormat::kGpx, "", "trip:1: not a GPX file (it holds no XML element)"},
      {PlanFormat::kGpx, "FPL 0\r\nFWP p a KXYZ", "trip:1: not well-formed XML"},
      {PlanFormat::kGpx, "<kml/>", "trip:1: not a GPX file (its first element is <kml>, not <gpx>)"},
      {PlanFormat::kGpx, "<gpx>\n<rte>\n" + rtept, "trip:3: the file ends in the middle of the XML"},
      {PlanFormat::kGpx, "<gpx><rte>" + rtept + "</wpt></gpx>", "not well-formed XML"},
      {PlanFormat::kGpx, "<gpx>\n<rte>\n<rtept lat=\"41\"><name>A</name></rtept></rte></gpx>",
       "trip:3: the route point has no lat and lon (A)"},
      {PlanFormat::kGpx, "<gpx><wpt lat=\"91\" lon=\"-73\"><name>A</name></wpt></gpx>",
       "the waypoint A has no position: lat \"91\" lon \"-73\" are not degrees"},
      {PlanFormat::kGpx, "<gpx><wpt lat=\"nan\" lon=\"-73\"/></gpx>", "has no position"},
      {PlanFormat::kGpx, "<gpx><rte><rtept lat=\"41\" lon=\"-73\"><ele>high</ele></rtept></rte></gpx>",
       "<ele> \"high\" is not an altitude in metres"},
      {PlanFormat::kGpx, "<gpx><rte><rtept lat=\"41\" lon=\"-73\"><ele>1e9</ele></rtept></rte></gpx>",
       "is not an altitude in metres"},
      {PlanFormat::kGpx, "<gpx><trk><trkseg><trkpt lat=\"41\" lon=\"-73\"/></trkseg></trk></gpx>",
       "trip: it holds a track but no route or waypoints"},
      {PlanFormat::kGpx, "<gpx><rte><name>empty</name></rte></gpx>", "trip: its route has no points"},
      // A document type declaration could define entities that expand without end.
      {PlanFormat::kGpx,
       "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>\n"
       "<gpx><wpt lat=\"41\" lon=\"-73\"><name>&b;</name></wpt></gpx>",
       "trip:2: a document type declaration is not allowed in a plan file"},
      {PlanFormat::kGpx, "<gpx><wpt lat=\"41\" lon=\"-73\"><name>&undefined;</name></wpt></gpx>",
       "not well-formed XML"},
      {PlanFormat::kGarmin, "<flight-plan><waypoint-table><waypoint><type>VOR</type><lat>1</lat><lon>2</lon>"
                            "</waypoint></waypoint-table></flight-plan>",
       "trip:1: the waypoint table's waypoint has no <identifier>"},
      {PlanFormat::kGarmin, "<flight-plan><waypoint-table><waypoint><identifier>CMK</identifier><lat>41</lat>"
                            "</waypoint></waypoint-table></flight-plan>",
       "the waypoint table's waypoint CMK: it has no <lat> and <lon>"},
      {PlanFormat::kGarmin, "<flight-plan><route><route-point/></route></flight-plan>",
       "a route point has no <waypoint-identifier>"},
      {PlanFormat::kGarmin, "<flight-plan/>", "trip: it holds no route and no waypoints"},
      {PlanFormat::kLittleNavmap, "<LittleNavmap/>", "trip: it holds no <Flightplan>"},
      {PlanFormat::kLittleNavmap,
       "<LittleNavmap><Flightplan><Waypoints><Waypoint><Ident>A</Ident><Pos Lat=\"x\" Lon=\"1\"/></Waypoint>"
       "</Waypoints></Flightplan></LittleNavmap>",
       "waypoint A: <Pos> Lat \"x\" Lon \"1\" are not degrees"},
      {PlanFormat::kLittleNavmap, "<LittleNavmap><Flightplan><Waypoints/></Flightplan></LittleNavmap>",
       "trip: its plan has no waypoints"},
      {PlanFormat::kXPlane, "", "trip:1: not an X-Plane flight plan"},
      {PlanFormat::kXPlane, "<gpx/>", "trip:1: not an X-Plane flight plan"},
      {PlanFormat::kXPlane, "I\n3 version\n1\n2\n", "trip:2: an X-Plane 10 plan (version 3)"},
      {PlanFormat::kXPlane, "I\n1100 Version\nCYCLE 1710\n", "trip: the file ends before its NUMENR line"},
      {PlanFormat::kXPlane, "I\n1100 Version\nNUMENR many\n", "trip:3: NUMENR must give the number of waypoints"},
      {PlanFormat::kXPlane, "I\n1100 Version\nNUMENR 99999\n", "trip:3: more than 1000 waypoints"},
      {PlanFormat::kXPlane, "I\n1100 Version\nNUMENR 2\n1 KHPN ADEP 0 41 -73\n",
       "trip: NUMENR says 2 waypoints, the file has 1"},
      {PlanFormat::kXPlane, "I\n1100 Version\nNUMENR 1\n1 KHPN ADEP 0 41\n",
       "trip:4: a waypoint line must read \"type ident via altitude lat lon\""},
      {PlanFormat::kXPlane, "I\n1100 Version\nNUMENR 1\n1 KHPN ADEP 0 41 -190\n",
       "trip:4: waypoint KHPN: 41 -190 are not degrees"},
      {PlanFormat::kXPlane, "I\n1100 Version\nNUMENR 1\n1 KHPN ADEP 1e300 41 -73\n",
       "trip:4: waypoint KHPN: 1e300 is not an altitude in feet"},
  };
  for (const Case& c : cases) {
    // All cases share the checks below, so a failure needs the text to show which one it was.
    SCOPED_TRACE(c.text);
    ExchangePlan plan;
    // A mark set beforehand: a reader that cleared or filled the plan before it found the fault
    // would overwrite it.
    plan.name = "untouched";
    const std::string error = ReadExchangePlanText(c.text, "trip", c.format, plan);
    // The whole message is printed on failure, since the comparison itself would only show two
    // positions.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(plan.name, "untouched") << "nothing half-loaded";
    // The name could survive while points were already added, so both are checked.
    EXPECT_TRUE(plan.waypoints.empty());
  }
}

// A whole waypoint database is no plan, and a file far larger than any plan is not read.
TEST(BadPlanFiles, HugeFilesAreRefused) {
  std::string gpx = "<gpx>";
  // The loop includes the limit itself and so writes one waypoint more than allowed, 1001 in all.
  // Each has a valid position, which leaves their number as the only fault.
  for (size_t i = 0; i <= kMaxExchangeWaypoints; ++i) gpx += "<wpt lat=\"41\" lon=\"-73\"/>";
  gpx += "</gpx>";
  ExchangePlan plan;
  EXPECT_NE(ReadExchangePlanText(gpx, "db.gpx", PlanFormat::kGpx, plan).find("more than 1000 waypoints"),
            std::string::npos);

  test::TempFolder dir;
  // The spaces alone reach the limit and the two tags add 11 bytes, so the file is just over it.
  // It holds no waypoints either, but the error must speak of the size, which shows that the size
  // is checked before the content.
  const std::string path = dir.Write("huge.gpx", "<gpx>" + std::string(kMaxPlanFileBytes, ' ') + "</gpx>");
  const std::string error = ReadExchangePlanFile(path, PlanFormat::kGpx, plan);
  // Errors of reading name the full path, unlike those of parsing, which carry a short name and a
  // line.
  EXPECT_EQ(error, "Cannot read " + path + ": File too large");
  // A missing file comes back as an error text too, not as an exception or an empty plan.
  EXPECT_NE(ReadExchangePlanFile(dir.File("missing.fpl"), PlanFormat::kGarmin, plan).find("Cannot read"),
            std::string::npos);
}

}  // namespace
}  // namespace kestra
