/*
 * Checks how OpenAir airspace text becomes outlines with kinds, limits and frequencies. Two tests
 * call the altitude and coordinate parsers directly. The others pass a whole text to Read, then
 * take the finished airspaces from the reader and the messages from the report it was built with.
 * Outline points are compared in degrees or by their distance from a centre, with tolerances,
 * since they come back converted from radians.
 */
#include "navdb/import/OpenAirReader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Geodesy.h"

namespace kestra {
namespace {

TEST(OpenAirText, Altitudes) {
  struct Case {
    const char* text;
    bool lower;
    bool ok;
    int32_t feet;
  };
  // Flight levels count hundreds of feet, so FL95 gives 9500. Metres are converted and rounded:
  // 900 m is 2952.8 ft and gives 2953. A height above ground keeps its number alone, so 1500 AGL
  // gives 1500 just as 1500 MSL would. Unknown units and empty text are refused.
  const Case cases[] = {
      {"SFC", true, true, kAirspaceSurface},   {"GND", false, true, kAirspaceSurface},
      {"0", true, true, kAirspaceSurface},     {"UNL", false, true, kAirspaceUnlimited},
      {"FL95", false, true, 9500},             {"FL 180", false, true, 18000},
      {"3500ft MSL", false, true, 3500},       {"3500 ft", false, true, 3500},
      {"1500 AGL", true, true, 1500},          {"900m", false, true, 2953},
      {"2000F", false, true, 2000},            {"high", false, false, 0},
      {"12 furlongs", false, false, 0},        {"", true, false, 0},
  };
  for (const Case& c : cases) {
    int32_t feet = 0;
    EXPECT_EQ(OpenAirReader::ParseAltitude(c.text, feet, c.lower), c.ok) << c.text;
    // The value is compared only after success, so the test makes no promise about what a refused
    // text leaves in feet.
    if (c.ok) {
      EXPECT_EQ(feet, c.feet) << c.text;
    }
  }
}

TEST(OpenAirText, Coordinates) {
  struct Case {
    const char* text;
    bool ok;
    double lat, lon;
  };
  // Seconds and decimal minutes must agree: 51:30 and 51.5 minutes are both 0.858333 degrees.
  // South and west come out negative. Sixty-one minutes, a missing longitude and a latitude above
  // 90 are each refused.
  const Case cases[] = {
      {"40:51:30 N 073:52:00 W", true, 40.858333, -73.866667},
      {"40:51:30N 073:52:00W", true, 40.858333, -73.866667},
      {"40:51.5 N 073:52.0 W", true, 40.858333, -73.866667},
      {"33.5 S 151.25 E", true, -33.5, 151.25},
      {"40:61:00 N 073:52:00 W", false, 0, 0},
      {"40:51:30 N", false, 0, 0},
      {"91:00:00 N 073:00:00 W", false, 0, 0},
  };
  for (const Case& c : cases) {
    double lat = 0, lon = 0;
    EXPECT_EQ(OpenAirReader::ParseCoordinate(c.text, lat, lon), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(lat, c.lat, 1e-6) << c.text;
      EXPECT_NEAR(lon, c.lon, 1e-6) << c.text;
    }
  }
}

// The points of an airspace's outline parts, in degrees.
std::vector<std::pair<double, double>> Points(const AirspaceInput& a) {
  std::vector<std::pair<double, double>> out;
  for (const auto& part : a.parts) {
    // A part is a flat list of latitude and longitude in turn, in radians. The bound i + 1 keeps
    // the loop from reading past the end if a value were left without its partner.
    for (size_t i = 0; i + 1 < part.size(); i += 2) out.emplace_back(part[i] * kDegPerRad, part[i + 1] * kDegPerRad);
  }
  return out;
}

TEST(OpenAirReading, PolygonCircleAndArcBecomeOutlinesWithKindsAndLimits) {
  const char* text =
      "* test shapes\n"
      "AC D\n"
      "AN TEST TOWER\n"
      "AL SFC\n"
      "AH 2500ft MSL\n"
      "DP 41:00:00 N 073:40:00 W\n"
      "DP 41:10:00 N 073:40:00 W\n"
      "DP 41:10:00 N 073:30:00 W\n"
      "\n"
      "AC R\n"
      "AN R-0001\n"
      "AL 1500 ft\n"
      "AH UNL\n"
      "V X=41:00:00 N 073:00:00 W\n"
      "DC 5\n"
      "AC C\n"
      "AN ARC TEST\n"
      "AF 120.8\n"
      "AG NEW YORK APP\n"
      "V X=40:00:00 N 074:00:00 W\n"
      "V D=-\n"
      "DB 40:00:00 N 074:10:00 W, 40:00:00 N 073:50:00 W\n";
  ImportReport report;
  OpenAirReader reader(report);
  reader.Read(text, "test.txt");
  // The message after << is evaluated only when the check fails, so Lines()[0] is never read from
  // an empty list.
  EXPECT_TRUE(report.Lines().empty()) << report.Lines()[0];
  auto& spaces = reader.Airspaces();
  ASSERT_EQ(spaces.size(), 3u);

  const AirspaceInput& d = spaces[0];
  EXPECT_EQ(d.name, "TEST TOWER");
  EXPECT_EQ(d.id, 1);
  // The kind sits in the upper four bits and the class in the lower four, so this is 6 * 16 + 3 =
  // 99.
  EXPECT_EQ(d.type, 6 << 4 | 3);  // control area, class D
  EXPECT_EQ(d.lower, kAirspaceSurface);
  EXPECT_EQ(d.upper, 2500);
  auto dp = Points(d);
  ASSERT_EQ(dp.size(), 4u);  // closed: the first point again at the end
  EXPECT_EQ(dp.front(), dp.back());
  EXPECT_FLOAT_EQ(d.south, 41.0f);
  EXPECT_FLOAT_EQ(d.north, 41.0f + 10.0f / 60);
  EXPECT_FLOAT_EQ(d.west, -(73.0f + 40.0f / 60));

  const AirspaceInput& r = spaces[1];
  EXPECT_EQ(r.type, 15 << 4 | 4);  // special use, restricted
  EXPECT_EQ(r.lower, 1500);
  EXPECT_EQ(r.upper, kAirspaceUnlimited);
  GeoPoint centre{41 * kRadPerDeg, -73 * kRadPerDeg};
  auto rp = Points(r);
  ASSERT_GE(rp.size(), 72u);
  for (const auto& [lat, lon] : rp) {
    // A chord between points would run inside the circle, so only the points themselves are held
    // to the radius.
    EXPECT_NEAR(DistanceNm(centre, GeoPoint{lat * kRadPerDeg, lon * kRadPerDeg}), 5.0, 2e-3);
  }
  // One nautical mile is a sixtieth of a degree of latitude, so 5 NM puts the southern edge near
  // 40.917.
  EXPECT_NEAR(r.south, 41 - 5.0 / 60, 1e-3);

  const AirspaceInput& c = spaces[2];
  EXPECT_EQ(c.type, 6 << 4 | 2);
  EXPECT_DOUBLE_EQ(c.freqMHz, 120.8);
  EXPECT_EQ(c.comm, "NEW YORK APP");
  EXPECT_EQ(c.upper, kAirspaceUnlimited);  // no AH: taken at its widest
  auto cp = Points(c);
  // From the west point counter-clockwise to the east point: through the south, every point
  // at the radius, the given end points kept exactly.
  ASSERT_GE(cp.size(), 30u);
  GeoPoint cc{40 * kRadPerDeg, -74 * kRadPerDeg};
  // The arc has no stated radius; it follows from the end points. Ten minutes of longitude at 40 N
  // are about 7.7 NM.
  double radius = DistanceNm(cc, GeoPoint{40 * kRadPerDeg, (-74 - 10.0 / 60) * kRadPerDeg});
  // The last point is left out because it repeats the first to close the outline. For the same
  // reason the arc's own end is at size() - 2 below.
  for (size_t i = 0; i + 1 < cp.size(); ++i) {
    EXPECT_NEAR(DistanceNm(cc, GeoPoint{cp[i].first * kRadPerDeg, cp[i].second * kRadPerDeg}), radius, 2e-3);
    EXPECT_LT(cp[i].first, 40.0001);
  }
  // The middle of the list is the arc's southernmost point, about 7.7 / 60 = 0.13 degrees below
  // the centre. An arc drawn the other way would have it to the north.
  EXPECT_NEAR(cp[cp.size() / 2].first, 40 - radius / 60, 0.01);
  EXPECT_NEAR(cp.front().second, -74 - 10.0 / 60, 1e-5);
  EXPECT_NEAR(cp[cp.size() - 2].second, -73 - 50.0 / 60, 1e-5);
}

TEST(OpenAirReading, LongOutlinesAreCutIntoPartsThatShareTheirEnds) {
  std::string text = "AC E\nAN BIG\nAL 700 AGL\nAH FL180\nV X=40:00:00 N 074:00:00 W\n";
  for (int i = 0; i < 4; ++i) text += "DA 20, 0, 359\n";  // four almost-full arcs: 4 x 73 points
  ImportReport report;
  OpenAirReader reader(report);
  reader.Read(text, "big.txt");
  ASSERT_EQ(reader.Airspaces().size(), 1u);
  const auto& parts = reader.Airspaces()[0].parts;
  ASSERT_EQ(parts.size(), 2u);
  // A part holds up to 200 points, stored as 400 numbers. Indexes 398 and 399 are therefore the
  // last point's latitude and longitude, which the next part repeats so that the line has no gap.
  EXPECT_EQ(parts[0].size(), 2u * 200);
  EXPECT_EQ(parts[0][398], parts[1][0]);
  EXPECT_EQ(parts[0][399], parts[1][1]);
  EXPECT_EQ(reader.Airspaces()[0].upper, 18000);
}

TEST(OpenAirReading, ProblemsAreReportedWithFileAndLineAndSkipOnlyTheirAirspace) {
  const char* text =
      "AN BEFORE\n"
      "AC Z\n"
      "AN ODD CLASS\n"
      "AL around 3000\n"
      "DP 41:00:00 N 073:40:00 W\n"
      "DP 41:10:00 N 073:40:00 W\n"
      "DP 41:10:00 N 073:30:00 W\n"
      "AC R\n"
      "AN BROKEN\n"
      "DP 41:00:00 X 073:40:00 W\n"
      "DP 41:10:00 N 073:40:00 W\n"
      "AC Q\n"
      "AN NO CENTRE\n"
      "DC 3\n"
      "AC P\n"
      "AN TWO POINTS\n"
      "DP 41:00:00 N 073:40:00 W\n"
      "DP 41:10:00 N 073:40:00 W\n"
      "XX what\n";
  ImportReport report;
  OpenAirReader reader(report);
  reader.Read(text, "bad.txt");
  // Of the four airspaces only the first survives. An unknown class or limit has a fallback, while
  // a bad point, a missing centre or too few points drops the airspace.
  ASSERT_EQ(reader.Airspaces().size(), 1u);
  EXPECT_EQ(reader.Airspaces()[0].name, "ODD CLASS");
  EXPECT_EQ(reader.Airspaces()[0].type, 0x0F);  // a plain boundary
  EXPECT_EQ(reader.Airspaces()[0].lower, kAirspaceSurface);
  std::vector<std::string> expected = {
      "bad.txt:1: Line outside an airspace (no AC before it); ignored.",
      "bad.txt:2: Airspace class \"Z\" unknown; drawn as a boundary.",
      "bad.txt:4: Lower limit \"around 3000\" not understood; taken as the surface.",
      "bad.txt:10: Point \"41:00:00 X 073:40:00 W\" not understood; airspace skipped.",
      "bad.txt:14: Arc or circle without a centre (V X=); airspace skipped.",
      "bad.txt:19: Record \"XX\" not known; ignored.",
      "bad.txt:15: Airspace TWO POINTS has fewer than three points; skipped.",
  };
  EXPECT_EQ(report.Lines(), expected);
}

}  // namespace
}  // namespace kestra
