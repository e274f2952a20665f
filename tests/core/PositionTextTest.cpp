/*
 * Checks the text forms of a position: degrees with minutes for display, and decimal degrees that
 * can be parsed back. Points hold radians, so kDeg converts the literals, and rejected text comes
 * back as an invalid point.
 */
#include "core/PositionText.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

constexpr double kDeg = kRadPerDeg;

TEST(PositionText, DegreesAndMinutesWithTheSingleByteDegreeSign) {
  // 0.1173 degrees is 7.038 minutes, shown as 07.04.
  GeoPoint p(48.1173 * kDeg, -11.5166667 * kDeg);
  EXPECT_EQ(FormatDegMin(p, true), "48\xB0 07.04' N");
  EXPECT_EQ(FormatDegMin(p, false), "11\xB0 31.00' W");
  GeoPoint south(-0.5 * kDeg, 0.0);
  EXPECT_EQ(FormatDegMin(south, true), "0\xB0 30.00' S");
  EXPECT_EQ(FormatDegMin(south, false), "0\xB0 00.00' E");
  // Minutes that round up to 60.00 carry into the degrees.
  EXPECT_EQ(FormatDegMin(GeoPoint((10 + 59.996 / 60) * kDeg, 0), true), "11\xB0 00.00' N");
  EXPECT_EQ(FormatDegMin(GeoPoint(40.999999 * kDeg, 0), true), "41\xB0 00.00' N");
  EXPECT_EQ(FormatDegMin(GeoPoint(0, -73.9999999 * kDeg), false), "74\xB0 00.00' W");
  EXPECT_EQ(FormatDegMin(GeoPoint((10 + 59.994 / 60) * kDeg, 0), true), "10\xB0 59.99' N");
  EXPECT_EQ(FormatDegMin(GeoPoint(), true), "N/A");
}

TEST(PositionText, DecimalRoundTripAndShortInput) {
  GeoPoint p(47.5 * kDeg, 8.25 * kDeg);
  EXPECT_EQ(FormatDecimal(p), "47.500000 8.250000");
  GeoPoint back = ParseDecimal(FormatDecimal(p));
  // Both values are exact at six decimals, so only conversion error remains.
  EXPECT_NEAR(back.lat, p.lat, 1e-12);
  EXPECT_NEAR(back.lon, p.lon, 1e-12);
  EXPECT_FALSE(ParseDecimal("47.5").IsValid());
  EXPECT_FALSE(ParseDecimal("").IsValid());
  // The limits themselves are valid. A nan fails every ordered comparison, so a check only for
  // values beyond a limit would accept it.
  for (const char* offTheGlobe : {"90.5 0", "-91 10", "10 180.01", "0 -200", "nan 5", "5 inf"})
    EXPECT_FALSE(ParseDecimal(offTheGlobe).IsValid()) << offTheGlobe;
  for (const char* edge : {"90 180", "-90 -180"}) EXPECT_TRUE(ParseDecimal(edge).IsValid()) << edge;
}

TEST(PositionText, CopyString) {
  // The old text shows that copying an empty string clears dst.
  std::string dst = "old";
  EXPECT_EQ(CopyString("", dst), 0u);
  EXPECT_EQ(dst, "");
  EXPECT_EQ(CopyString("KSEA", dst), 4u);
  EXPECT_EQ(dst, "KSEA");
}

}  // namespace
}  // namespace kestra
