/*
 * Checks the geometry of the compass arc: its outline, its ticks with their labels, and the
 * bearing pointer. The fixture lays the arc out once per test, and the other calls take their
 * centre and radius from that layout. Angles are polar, 90 at the top and growing to the left, so
 * a heading stands at 90 + track - heading.
 */
#include "display/pages/efis/EfisArc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Geodesy.h"

namespace kestra {
namespace {

class EfisArcTest : public ::testing::Test {
 protected:
  void SetUp() override { arc_.Layout(1280, 760, {640, 608}, 96); }
  EfisArc arc_;
};

TEST_F(EfisArcTest, ArcTopIsTheGapBelowThePageTop) {
  EXPECT_EQ(EfisArc::TopGap(96), 15);
  // 15 * 144 / 96 is 22.5, rounded up.
  EXPECT_EQ(EfisArc::TopGap(144), 23);
  EXPECT_EQ(arc_.Radius(), 608 - 15);
  EXPECT_EQ(arc_.Points()[45], (IntPoint{640, 15}));
  EXPECT_EQ(arc_.Points()[0], PolarPoint({640, 608}, 593, 45));
}

TEST_F(EfisArcTest, TickRangeAroundTheTrack) {
  struct Case {
    double track;
    int first, last;
  };
  // A track of 0 counts as 360, so its ticks run from 320 to 400 instead of starting below zero.
  // These cases span 80 degrees, 17 ticks.
  for (const Case c : {Case{0, 320, 400}, Case{359.6, 320, 400}, Case{90, 50, 130}, Case{42.6, 0, 80}, Case{1000, 960, 1040}}) {
    const auto ticks = arc_.Ticks(c.track);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front().value, c.first) << c.track;
    EXPECT_EQ(ticks.back().value, c.last) << c.track;
    EXPECT_EQ(ticks.size(), static_cast<size_t>((c.last - c.first) / 5 + 1)) << c.track;
  }
  // Track 0: "N" at the top, "33" and "3" 30 degrees to either side.
  auto angleOf = [](const std::vector<EfisArc::Tick>& ticks, const std::string& label) {
    for (const auto& t : ticks)
      if (t.label == label) return t.angleDeg;
    return -1;
  };
  const auto zero = arc_.Ticks(0);
  EXPECT_EQ(angleOf(zero, "N"), 90);
  EXPECT_EQ(angleOf(zero, "33"), 120);
  EXPECT_EQ(angleOf(zero, "3"), 60);
  EXPECT_EQ(arc_.Ticks(359.6).size(), zero.size());
  EXPECT_EQ(angleOf(arc_.Ticks(359.6), "N"), 90);
  // Unknown: as for a track of 280.
  EXPECT_EQ(angleOf(arc_.Ticks(1000), "W"), 100);
  EXPECT_EQ(angleOf(arc_.Ticks(280), "W"), 100);
  // Long ticks at multiples of 10; a label box hangs 2 px under its tick.
  const EfisArc::Tick& north = zero[8];
  // 320 + 8 * 5 = 360, the ninth tick.
  ASSERT_EQ(north.value, 360);
  EXPECT_EQ(north.line.from, (IntPoint{640, 15}));
  EXPECT_EQ(north.line.to, (IntPoint{640, 30}));
  EXPECT_EQ(zero[9].line.to, PolarPoint({640, 608}, 593 - 10, 85));
  EXPECT_EQ(EfisArc::LabelBox(north, 30, 20), (PixelRect{625, 32, 655, 52}));
}

TEST_F(EfisArcTest, BearingPointerOnlyInsideTheArc) {
  struct Case {
    double track, bearing;
    int angle;  // -1: no pointer
  };
  // The limits 45 and 135 are themselves inside. A bearing of 50 on track 0 gives 40 and no
  // pointer; 359.6 and 44.6 give 405, which wraps to 45.
  const Case cases[] = {
      {0, 50, -1}, {0, 45, 45}, {0, 315, 135}, {0, 314, -1}, {0, 0, 90}, {359.6, 44.6, 45},
      {0, kNoAngle, -1}, {kNoAngle, 10, -1},
  };
  for (const Case& c : cases) {
    const auto pointer = arc_.BearingPointer(c.track, c.bearing);
    ASSERT_EQ(pointer.has_value(), c.angle >= 0) << c.track << " " << c.bearing;
    if (!pointer) continue;
    const int r1 = 593 - 10;
    // Integer division: 760 / 14 is 54, so the base lies at radius 529.
    const int r2 = r1 - 760 / 14;
    EXPECT_EQ((*pointer)[0], PolarPoint({640, 608}, r1, c.angle));
    EXPECT_EQ((*pointer)[1], PolarPoint({640, 608}, r2, c.angle + 3));
    EXPECT_EQ((*pointer)[2], PolarPoint({640, 608}, r2, c.angle - 3));
  }
}

}  // namespace
}  // namespace kestra
