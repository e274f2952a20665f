/*
 * Tests how a map request becomes an area in degrees: the page is projected around the aircraft,
 * widened by a margin and snapped outward to a grid. Thanks to the grid, small movements give
 * exactly the same area, which is why some tests compare areas for equality.
 */
#include <gtest/gtest.h>

#include "display/map/FrameArea.h"
#include "display/map/FrameProjection.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// The aircraft sits 400 px below the top of a 600 px page. At range 25 that is 400 / 25 = 16 px
// per nm, leaving 200 px or 12.5 nm behind it.
FrameRequest Request(GeoPoint at, int range, int rotation = 0, int track = kNoRotation) {
  FrameRequest r;
  r.position = at;
  r.rangeNm = range;
  r.centreY = 400;
  r.rotationDeg = rotation;
  r.trackDeg = track;
  r.page = {800, 600, 400, 400};
  return r;
}

TEST(FrameArea, SnapGridByRange) {
  const std::pair<int, int> cases[] = {{1, 32}, {4, 16}, {8, 16}, {15, 8}, {25, 8}, {40, 4},
                                       {65, 4}, {100, 2}, {250, 2}, {500, 1}, {1000, 1}};
  for (auto [range, g] : cases) EXPECT_EQ(SnapCellsPerDegree(range), g) << range;
}

TEST(FrameArea, SnapsOutwardAndNormalisesLongitudes) {
  // The order is west, east, south, north. With quarter-degree cells 10.6 goes up to 10.75 and
  // 45.05 down to 45.0.
  MapArea a = SnapArea(MapArea{10.1, 10.6, 45.05, 45.3}, 4);
  EXPECT_EQ(a, (MapArea{10.0, 10.75, 45.0, 45.5}));
  MapArea wrap = SnapArea(MapArea{179.9, 180.2, 0.1, 0.2}, 2);
  EXPECT_DOUBLE_EQ(wrap.west, 179.5);
  // 180.2 snaps to 180.5 and wraps to -179.5, so across the date line east is less than west.
  EXPECT_DOUBLE_EQ(wrap.east, -179.5);
}

TEST(FrameArea, MovingALittleKeepsTheAreaAndCoversThePage) {
  GeoPoint start = Deg(45.3, 7.3);
  MapArea a = ComputeFrameArea(Request(start, 25), Request(start, 25).page);
  // 1 nm east.
  GeoPoint moved = DestinationPoint(start.lat, start.lon, 1 / kNmPerRad, kPi / 2);
  EXPECT_EQ(ComputeFrameArea(Request(moved, 25), Request(moved, 25).page), a);
  // The page (25 nm up, 12.5 down, 25 to each side at 16 px/nm) lies inside with the margin.
  EXPECT_LE(a.south, 45.3 - 12.5 * 1.5 / 60);
  EXPECT_GE(a.north, 45.3 + 25 * 1.5 / 60);
}

TEST(FrameArea, NorthUpStretchesTowardTheTrackAndTrackUpTurns) {
  GeoPoint at = Deg(45.3, 7.3);
  MapArea plain = ComputeFrameArea(Request(at, 40), Request(at, 40).page);
  MapArea east = ComputeFrameArea(Request(at, 40, 0, 90), Request(at, 40).page);
  EXPECT_GT(east.east, plain.east);
  EXPECT_EQ(east.west, plain.west);
  MapArea turned = ComputeFrameArea(Request(at, 40, 90, 90), Request(at, 40).page);
  // Heading east, the page's 400 px ahead point east: more area east than west of the aircraft.
  EXPECT_GT(turned.east - 7.3, 7.3 - turned.west);
}

TEST(FrameArea, ApproachUsesTheSmallerMargin) {
  GeoPoint at = Deg(45.3, 7.3);
  FrameRequest r = Request(at, 65);
  MapArea normal = ComputeFrameArea(r, r.page);
  r.approach = true;
  MapArea approach = ComputeFrameArea(r, r.page);
  // Not strictly less, because snapping can bring both margins to the same grid lines.
  EXPECT_LE(approach.north - approach.south, normal.north - normal.south);
}

}  // namespace
}  // namespace kestra
