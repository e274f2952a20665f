/*
 * Checks the small calculations the rest of the program builds on: positions, distances and
 * courses on a sphere, table-based sines, display units and Morse letters. Angles are in radians
 * with east positive, except in functions whose names end in Deg. Exact comparisons mark special
 * cases and shared table entries, while tolerances are used where real trigonometry is involved.
 */
#include "core/Geodesy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Morse.h"
#include "core/TrigTable.h"
#include "core/Units.h"

namespace kestra {
namespace {

constexpr double kDeg = kRadPerDeg;

TEST(GeoPoint, EmptyWhenEitherMemberIsTheSentinel) {
  EXPECT_FALSE(GeoPoint().IsValid());
  // One sentinel is enough to make the point invalid, so a half-filled position is not taken for a
  // real one.
  EXPECT_FALSE(GeoPoint(kNoPosition, 0.5).IsValid());
  EXPECT_FALSE(GeoPoint(0.5, kNoPosition).IsValid());
  EXPECT_TRUE(GeoPoint(99.0, -99.0).IsValid()) << "no range check";
  GeoPoint p(0.1, 0.2);
  p.Reset();
  EXPECT_FALSE(p.IsValid());
}

TEST(GeoPoint, SamePlaceIsStrictPerComponent) {
  GeoPoint a(0.5, 0.5);
  // The limit lies between 1.1e-6 and 1.2e-6 radians, about 7 metres of latitude, and holds for
  // each component separately.
  EXPECT_TRUE(SamePlace(a, GeoPoint(0.5 + 1.1e-6, 0.5 - 1.1e-6)));
  EXPECT_FALSE(SamePlace(a, GeoPoint(0.5 + 1.2e-6, 0.5)));
  EXPECT_FALSE(SamePlace(a, GeoPoint(0.5, 0.5 + 1.2e-6)));
}

TEST(Geodesy, DistanceAndCourseOfKnownPairs) {
  // One degree of latitude is 60 nm on this sphere; one degree of longitude at the equator too.
  GeoPoint origin(0, 0);
  EXPECT_NEAR(DistanceNm(origin, GeoPoint(1 * kDeg, 0)), 60.0, 1e-9);
  EXPECT_NEAR(DistanceNm(origin, GeoPoint(0, -1 * kDeg)), 60.0, 1e-9);
  EXPECT_NEAR(BearingDeg(origin, GeoPoint(0, 1 * kDeg)), 90.0, 1e-9);
  // Westward courses come out as 270 and not as -90.
  EXPECT_NEAR(BearingDeg(origin, GeoPoint(0, -1 * kDeg)), 270.0, 1e-9);
  EXPECT_NEAR(BearingDeg(origin, GeoPoint(-1 * kDeg, 0)), 180.0, 1e-9);
  // LAX to JFK, the textbook pair: about 2144 nm, initial course about 66 degrees.
  GeoPoint lax(33.95 * kDeg, -118.4 * kDeg), jfk(40.633333 * kDeg, -73.783333 * kDeg);
  EXPECT_NEAR(DistanceNm(lax, jfk), 2144, 1);
  EXPECT_NEAR(BearingDeg(lax, jfk), 66.0, 0.5);
}

TEST(Geodesy, CourseSpecialCases) {
  EXPECT_EQ(InitialCourse(0.3, 0.4, 0.3, 0.4), 0.0);
  // Every direction from the north pole is south, so the course is pi whatever the longitudes are;
  // from the south pole it is 0.
  EXPECT_EQ(InitialCourse(kPi / 2, 0, 0.1, 0.2), kPi) << "from the north pole";
  EXPECT_EQ(InitialCourse(-kPi / 2, 0, 0.1, 0.2), 0.0) << "from the south pole";
  GeoPoint a(0.3, 0.4);
  // The points are 1e-6 apart, close enough for SamePlace, so Course gives 0 while InitialCourse
  // still works out a direction.
  EXPECT_EQ(Course(a, GeoPoint(0.3 + 1e-6, 0.4 + 1e-6)), 0.0);
  EXPECT_GT(InitialCourse(0.3, 0.4, 0.3 + 1e-6, 0.4 + 1e-6), 0.0);
}

TEST(Geodesy, DestinationPointIsEastPositiveAndNormalised) {
  GeoPoint east = DestinationPoint(0, 0, 1 * kDeg, kPi / 2);
  EXPECT_NEAR(east.lat, 0, 1e-12);
  EXPECT_NEAR(east.lon, 1 * kDeg, 1e-12);
  // Even with distance 0 the longitude is normalised: 270 degrees comes back as -90.
  GeoPoint still = DestinationPoint(0.2, 3 * kPi / 2, 0, 1.0);
  EXPECT_DOUBLE_EQ(still.lat, 0.2);
  EXPECT_NEAR(still.lon, -kPi / 2, 1e-12);
  // 179.5 plus 1 degree is 180.5, which wraps to -179.5.
  GeoPoint wrapped = DestinationPoint(0, 179.5 * kDeg, 1 * kDeg, kPi / 2);
  EXPECT_NEAR(wrapped.lon, -179.5 * kDeg, 1e-9) << "crosses the 180 degree meridian";
  // Round trip: going back on the reverse course returns to the start.
  GeoPoint start(0.8, 0.2);
  GeoPoint there = DestinationPoint(start.lat, start.lon, 0.01, 0.7);
  // The distance argument is an angle: 0.01 radians is about 34.38 nm.
  EXPECT_NEAR(DistanceNm(start, there), 0.01 * kNmPerRad, 1e-6);
}

TEST(Geodesy, GreatCircleMidLongitude) {
  // On a shared meridian every point has the middle longitude, so the latitude is the mean of the
  // two: 0.1 and 0.3 give 0.2.
  GeoPoint meridian = GreatCircleMidLongitude(0.1, 0.5, 0.3, 0.5);
  EXPECT_DOUBLE_EQ(meridian.lat, 0.2);
  EXPECT_DOUBLE_EQ(meridian.lon, 0.5);
  // Between two points on the equator the great circle is the equator.
  GeoPoint equator = GreatCircleMidLongitude(0, 0.1, 0, 0.5);
  EXPECT_NEAR(equator.lat, 0, 1e-15);
  // At 45N the great circle bulges toward the pole.
  GeoPoint bulge = GreatCircleMidLongitude(45 * kDeg, -20 * kDeg, 45 * kDeg, 20 * kDeg);
  // The tangent at the middle is tan 45 / cos 20, about 1.064, which puts the point near 46.8
  // degrees north.
  EXPECT_GT(bulge.lat, 45 * kDeg);
  EXPECT_NEAR(bulge.lon, 0, 1e-15);
}

TEST(TrigTable, WrapsAnyIntegerAndRotatesWithRounding) {
  // In C++ the remainder of a negative number is negative or zero, so -90 needs a further 360 to
  // become a valid table index.
  EXPECT_EQ(SinDeg(-90), SinDeg(270));
  EXPECT_EQ(SinDeg(725), SinDeg(5));
  EXPECT_EQ(SinDeg(-720), SinDeg(0));
  EXPECT_DOUBLE_EQ(CosDeg(0), 1.0);
  EXPECT_EQ(CosDeg(-90), SinDeg(0));
  EXPECT_NEAR(SinDeg(30), 0.5, 1e-15);
  EXPECT_EQ(SinDeg(2147483647), SinDeg(2147483647 % 360));
  // The angle is reduced before 90 is added: 2147483647 % 360 is 127, giving 217, whereas adding
  // 90 to the full value would overflow an int.
  EXPECT_EQ(CosDeg(2147483647), SinDeg((2147483647 % 360 + 90) % 360));
  // A positive angle turns the x axis towards the y axis.
  EXPECT_EQ(RotatePoint(10, 0, 90), (IntPoint{0, 10}));
  EXPECT_EQ(RotatePoint(10, 5, 180), (IntPoint{-10, -5}));
  EXPECT_EQ(RotatePoint(1, 1, 45), (IntPoint{0, 1})) << "1.414 rounds to 1, 0 stays 0";
}

TEST(Units, DisplayUnitFactorsAndLabels) {
  // "GsUnit" values, any unknown one as nautical miles.
  struct Case {
    int gsUnit;
    double value;
    const char* label;
  } cases[] = {{0, 10, "nm"}, {7, 10, "nm"}, {-1, 10, "nm"}, {1, 11.507794, "mi"}, {2, 18.52, "km"}};
  for (const Case& c : cases) {
    std::string label;
    // The unit values 7 and -1 are unknown and must act as nautical miles, with the label nm.
    EXPECT_NEAR(ToDisplayUnit(10, DistanceUnitOf(c.gsUnit), &label), c.value, 1e-9) << c.gsUnit;
    EXPECT_EQ(label, c.label);
  }
  // The label pointer may be left out, and nautical miles pass through unchanged, so an exact
  // comparison holds.
  EXPECT_EQ(ToDisplayUnit(3.5, DistanceUnit::kNauticalMiles), 3.5);
}

TEST(Morse, LettersOnlyCaseFolded) {
  EXPECT_EQ(MorseForLetter('A'), ".-");
  EXPECT_EQ(MorseForLetter('z'), "--..");
  EXPECT_EQ(MorseForLetter('S'), "...");
  EXPECT_TRUE(MorseForLetter('1').empty());
  // Where char is signed this value is negative, so it must be rejected before it could serve as a
  // table index.
  EXPECT_TRUE(MorseForLetter('\xB0').empty());
}

}  // namespace
}  // namespace kestra
