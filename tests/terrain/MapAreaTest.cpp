/*
 * Checks the arithmetic on areas given as west, east, south and north degrees, above all where an
 * area crosses the 180 degree meridian and its west is larger than its east. Intersections and
 * spans are measured as degrees east and north of a region's south-west corner, which removes the
 * jump from 180 to -180. The remaining tests cover the small-area rule and the overlap test for a
 * feature's bounds.
 */
#include <gtest/gtest.h>

#include "terrain/MapArea.h"

namespace kestra {
namespace {

TEST(MapArea, WidthAndHeightAcrossTheMeridian) {
  EXPECT_DOUBLE_EQ((MapArea{170, -170, 10, 20}).Width(), 20);
  EXPECT_DOUBLE_EQ((MapArea{-10, 10, -5, 5}).Width(), 20);
  EXPECT_DOUBLE_EQ((MapArea{-10, 10, -5, 5}).MidLatitude(), 0);
}

TEST(MapArea, IntersectionWithARegion) {
  const MapArea region{178, -178, 10, 12};  // spans the 180 degree meridian
  // The region is 4 degrees wide, so the spans are cut to 0 to 4. An area from -179 to -170 starts
  // 3 degrees east of 178 and would end at 12, which gives 3 to 4. One that starts at -177 is
  // already 5 degrees along and misses.
  struct Case {
    MapArea area;
    bool meets;
    AreaSpan lon;
    AreaSpan lat;
  } cases[] = {
      {{179, -179, 10.5, 11}, true, {1, 3}, {0.5, 1}},
      {{-179, -170, 11, 13}, true, {3, 4}, {1, 2}},
      {{170, 179, 9, 10.5}, true, {0, 1}, {0, 0.5}},
      {{-177, -170, 10, 12}, false, {}, {}},
      {{178, -178, 12, 13}, false, {}, {}},       // shares only the north edge
      {{179, 179, 11, 11}, true, {1, 1}, {1, 1}},  // a point inside
      {{0, 359.9, 10, 12}, true, {0, 4}, {0, 2}},  // nearly the whole globe
  };
  for (const Case& c : cases) {
    AreaSpan lon, lat;
    ASSERT_EQ(IntersectArea(c.area, region, lon, lat), c.meets) << c.area.west << " " << c.area.south;
    // The spans are compared only for areas that meet the region.
    if (!c.meets) continue;
    EXPECT_NEAR(lon.from, c.lon.from, 1e-9) << c.area.west;
    EXPECT_NEAR(lon.to, c.lon.to, 1e-9) << c.area.west;
    EXPECT_NEAR(lat.from, c.lat.from, 1e-9) << c.area.west;
    EXPECT_NEAR(lat.to, c.lat.to, 1e-9) << c.area.west;
  }
}

TEST(MapArea, SpansMeasuredFromARegionsEdges) {
  // These spans are not cut to the region. Longitude -170 lies 190 degrees east of 0, and that
  // area ends before it comes round to the region again. The one from -5 to 5 does reach in, so
  // its start stays negative.
  struct Case {
    MapArea area;
    MapArea region;
    double lonFrom;
    double latFrom;
  } cases[] = {
      {{10, 20, 0, 10}, {-180, 180, -90, 90}, 190, 90},  // a whole-globe region
      {{-5, 5, -5, 5}, {0, 20, 0, 20}, -5, -5},          // reaching in from the south-west
      {{-170, -160, 30, 40}, {0, 20, 0, 20}, 190, 30},   // nowhere near it
      {{-179, -178, 0, 1}, {178, -178, 0, 1}, 3, 0},     // east of the 180 degree meridian
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RelativeLongitudes(c.area, c.region).from, c.lonFrom) << c.area.west;
    EXPECT_DOUBLE_EQ(RelativeLatitudes(c.area, c.region).from, c.latFrom) << c.area.south;
  }
}

TEST(MapArea, SmallAreasUseTheWholeDegreeCosine) {
  // An area is small when its height and its width times the cosine are both below 1. The cosine
  // is taken at the middle latitude rounded to a whole degree: 0.25 counts as 0, so a width of 1.0
  // gives exactly 1, where the cosine of 0.25 would give slightly less.
  struct Case {
    MapArea area;
    bool small;
  } cases[] = {
      {{0, 0.99, 0, 0.5}, true},
      {{0, 1.0, 0, 0.5}, false},    // cos 0 x 1 degree is not below one
      {{0, 1.9, 59.5, 60.5}, false},  // height 1
      {{0, 1.9, 59.6, 60.4}, true},   // cos 60 = 0.5: 0.95
      {{179.5, -179.5, 0, 0.5}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSmallArea(c.area), c.small) << c.area.west << " " << c.area.east;
}

TEST(MapArea, FeatureBoundsMeetAnArea) {
  const MapArea area{179, -179, 0, 1};
  EXPECT_TRUE(BoundsMeet(area, 179.5f, 179.8f, 0.2f, 0.4f));
  EXPECT_TRUE(BoundsMeet(area, -179.8f, -179.5f, 0.2f, 0.4f));
  // Touching counts here, unlike in IntersectArea, where a shared edge is no intersection.
  EXPECT_TRUE(BoundsMeet(area, 178.0f, 179.0f, 0.2f, 0.4f)) << "touching the west edge";
  EXPECT_FALSE(BoundsMeet(area, 170.0f, 178.0f, 0.2f, 0.4f));
  EXPECT_FALSE(BoundsMeet(area, 179.5f, 179.8f, 1.2f, 1.4f));
  // Comparisons with NaN are false, so the overlap has to be something that comparisons prove; a
  // test that looked for reasons to reject would let this record through.
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(BoundsMeet(area, nan, nan, nan, nan)) << "a damaged record meets nothing";
}

}  // namespace
}  // namespace kestra
