/*
 * Pins the numeric helpers to exact results at their edges: halves, wrap-around, packed NMEA
 * angles and malformed number text. Table rows stream their input into the check, so a failure
 * names its row.
 */
#include "core/Numbers.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/Geodesy.h"

namespace kestra {
namespace {

TEST(Numbers, RoundHalfAwayFromZero) {
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(2.49), 2);
  EXPECT_EQ(RoundHalfAway(-0.4), 0);
  EXPECT_EQ(RoundHalfAway(2.5f), 3);
  EXPECT_EQ(RoundHalfAway(-2.5f), -3);
}

// The result is the signed turn from a to b, and half a turn keeps its direction: 0 to 180 gives
// 180, 180 to 0 gives -180. From 359.6 to 0.4 the turn is 0.8, yet 0 is expected, so rounding only
// the final difference would fail.
TEST(Numbers, AngleDifferenceTable) {
  struct Case {
    double a, b;
    int expected;
  } cases[] = {
      {350, 10, 20},   {10, 350, -20}, {0, 180, 180}, {180, 0, -180}, {359.6, 0.4, 0},
      {90, 90, 0},     {0, 181, -179}, {181, 0, 179}, {720, 10, 10},  {-10, 10, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(AngleDifference(c.a, c.b), c.expected) << c.a << " -> " << c.b;
}

TEST(Numbers, ModuloAndParts) {
  EXPECT_DOUBLE_EQ(PositiveModulo(-90, 360), 270);
  EXPECT_DOUBLE_EQ(PositiveModulo(720, 360), 0);
  EXPECT_DOUBLE_EQ(IntegerPart(-3.75), -3);
  EXPECT_DOUBLE_EQ(FractionPart(-3.75), -0.75);
}

TEST(Numbers, NmeaDegreesAndMinutes) {
  // 4807.038 means 48 degrees and 7.038 minutes; 7.038 / 60 = 0.1173.
  EXPECT_NEAR(NmeaToRadians(4807.038), 48.1173 * kRadPerDeg, 1e-12);
  EXPECT_NEAR(NmeaToRadians(-1131.000), -(11 + 31.0 / 60) * kRadPerDeg, 1e-12);
  EXPECT_NEAR(NmeaToRadians(12311.12), (123 + 11.12 / 60) * kRadPerDeg, 1e-12);
  EXPECT_EQ(NmeaToRadians(0), 0);
}

TEST(Numbers, ParseLikeScanf) {
  struct Case {
    const char* text;
    double number;
    int integer;
  } cases[] = {
      {"12.5", 12.5, 12},   {"  -3.25xyz", -3.25, -3}, {"+7", 7, 7},  {"", 0, 0},
      {"abc", 0, 0},        {"1e3", 1000, 1},         {"-", 0, 0},  {"\t42\r", 42, 42},
      {"+-5", 0, 0},        {".5", 0.5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ParseDouble(c.text), c.number) << c.text;
    EXPECT_EQ(ParseInt(c.text), c.integer) << c.text;
  }
  int value = 99;
  EXPECT_FALSE(TryParseInt("x1", value));
  // A number too large for int still counts as parsed and is clamped to INT_MAX.
  EXPECT_TRUE(TryParseInt("99999999999", value));
  EXPECT_EQ(value, INT_MAX);
  EXPECT_EQ(ParseDouble("1e-400"), 0.0);
}

}  // namespace
}  // namespace kestra
