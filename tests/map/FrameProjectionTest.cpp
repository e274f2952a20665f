#include <gtest/gtest.h>

#include <cmath>

#include "display/map/FrameProjection.h"
#include "display/map/PageCorners.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// 2 x 2 degrees around 45N 0E at 400 px / 40 nm = 10 px per nm.
FrameProjection Sample() { return FrameProjection(Deg(45, 0), MapArea{-1, 1, 44, 46}, 400, 40); }

TEST(FrameProjection, SizesFollowTheScaleAndTheCentresWholeDegreeCosine) {
  FrameProjection p = Sample();
  EXPECT_DOUBLE_EQ(p.PixelsPerNm(), 10.0);
  // ceil(cos 45 * 60 * 10 * 2) = 849, rounded up to even.
  EXPECT_EQ(p.Width(), 850);
  EXPECT_EQ(p.Height(), 1200);
  // Pixels per degree: the scale itself, 600 per degree of latitude.
  EXPECT_NEAR(p.Kx() * kRadPerDeg, std::cos(45 * kRadPerDeg) * 600, 1e-6);
  EXPECT_NEAR(p.Ky() * kRadPerDeg, 600, 1e-9);
  // 45.4N rounds to 45 degrees: the same width.
  EXPECT_EQ(FrameProjection(Deg(45.4, 0), MapArea{-1, 1, 44, 46}, 400, 40).Width(), 850);
  EXPECT_EQ(FrameProjection(Deg(45.6, 0), MapArea{-1, 1, 44, 46}, 400, 40).Width() % 2, 0);
}

TEST(FrameProjection, GeoToFrameCornersAndCentre) {
  FrameProjection p = Sample();
  EXPECT_EQ(p.GeoToFrame(Deg(46, -1)), (IntPoint{0, 0}));
  // 2 x 424.26 pixels of longitude, each edge rounded to the grid; the bitmap is a little wider.
  EXPECT_EQ(p.GeoToFrame(Deg(44, 1)), (IntPoint{848, 1200}));
  EXPECT_EQ(p.GeoToFrame(Deg(45, 0)), (IntPoint{424, 600}));
  // Single-precision form.
  EXPECT_EQ(p.GeoToFrame(float(45 * kRadPerDeg), float(0)), (IntPoint{424, 600}));
}

TEST(FrameProjection, FramesOfOneScaleAndLatitudeShareTheirPixels) {
  FrameProjection a = Sample();
  // Another area a little east and north, and a centre in the same whole degree of latitude.
  FrameProjection b(Deg(45.2, 0.3), MapArea{-0.75, 1.25, 44.125, 46.125}, 400, 40);
  ASSERT_TRUE(a.SameGrid(b));
  const IntPoint offset = a.OffsetTo(b);
  for (GeoPoint g : {Deg(45, 0), Deg(44.5, 0.7), Deg(45.9, -0.6), Deg(44.333, 0.111)}) {
    const IntPoint pa = a.GeoToFrame(g), pb = b.GeoToFrame(g);
    EXPECT_EQ(pb.x, pa.x + offset.x);
    EXPECT_EQ(pb.y, pa.y + offset.y);
  }
  EXPECT_FALSE(a.SameGrid(FrameProjection(Deg(46.6, 0), MapArea{-1, 1, 44, 46}, 400, 40)));  // cos 47
  EXPECT_FALSE(a.SameGrid(FrameProjection(Deg(45, 0), MapArea{-1, 1, 44, 46}, 400, 65)));
}

TEST(FrameProjection, WrapsAcrossTheDateLine) {
  FrameProjection p(Deg(0, 180), MapArea{179, -179, -1, 1}, 400, 40);
  EXPECT_EQ(p.Width(), 1200);
  EXPECT_EQ(p.GeoToFrame(Deg(0, -179.5)).x, 900);
  EXPECT_EQ(p.GeoToFrame(Deg(0, 179.5)).x, 300);
}

TEST(FrameProjection, PageToGeoInvertsTheRotatedPageMapping) {
  FrameProjection p = Sample();
  GeoPoint out;
  EXPECT_FALSE(p.PageToGeo(10, 10, out));  // no page rendered yet
  PageFrame page{800, 600, 400, 400};
  for (int rotation : {0, 37, 90, 270}) {
    PageCorners corners = PageCorners::Compute(p.GeoToFrame(Deg(45, 0)), page, rotation);
    p.SetPageMapping(corners.Mapping(page));
    IntPoint centre = p.GeoToPage(Deg(45, 0));
    EXPECT_NEAR(centre.x, 400, 1) << rotation;
    EXPECT_NEAR(centre.y, 400, 1) << rotation;
    GeoPoint target = Deg(45.2, 0.3);
    IntPoint at = p.GeoToPage(target);
    ASSERT_TRUE(p.PageToGeo(at.x, at.y, out));
    // Within the pixel rounding (one pixel is 2 degrees / 850 of longitude).
    EXPECT_NEAR(out.lat, target.lat, 6e-5) << rotation;
    EXPECT_NEAR(out.lon, target.lon, 6e-5) << rotation;
  }
}

TEST(FrameProjection, TrackUpPutsTheTrackAtTheTopOfThePage) {
  FrameProjection p = Sample();
  PageFrame page{800, 600, 400, 400};
  p.SetPageMapping(PageCorners::Compute(p.GeoToFrame(Deg(45, 0)), page, 90).Mapping(page));
  // A point 8.5 nm east of the aircraft lies 85 px straight above it on the page.
  IntPoint east = p.GeoToPage(Deg(45, 0.2));
  EXPECT_NEAR(east.x, 400, 2);
  EXPECT_NEAR(east.y, 400 - 85, 2);
}

}  // namespace
}  // namespace kestra
