#include "display/common/TouchGestures.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

using Kind = Gesture::Kind;

std::vector<Kind> Kinds(const std::vector<Gesture>& gestures) {
  std::vector<Kind> kinds;
  for (const Gesture& g : gestures) kinds.push_back(g.kind);
  return kinds;
}

// The limits of the defaults: 11 px still, 600 ms to hold, 45 px and 350 ms for a flick.
class TouchGesturesTest : public ::testing::Test {
 protected:
  GestureRecognizer touch;
  std::vector<Gesture> all;
  void Add(const std::vector<Gesture>& g) { all.insert(all.end(), g.begin(), g.end()); }
};

TEST_F(TouchGesturesTest, AFingerThatHardlyMovesTapsWhereItCameDown) {
  Add(touch.Press(1, 100, 200, 0));
  Add(touch.Move(1, 106, 204, 50));  // within 11 px
  Add(touch.Release(1, 107, 205, 120));
  ASSERT_EQ(Kinds(all), std::vector<Kind>{Kind::kTap});
  EXPECT_EQ(all[0].at, (IntPoint{100, 200}));
  EXPECT_EQ(touch.NextDeadline(), -1);
}

TEST_F(TouchGesturesTest, AFingerHeldStillIsOneLongPressAndNoTap) {
  Add(touch.Press(1, 300, 150, 1000));
  EXPECT_EQ(touch.NextDeadline(), 1600);
  Add(touch.Elapse(1599));
  EXPECT_TRUE(all.empty());
  Add(touch.Elapse(1600));
  Add(touch.Elapse(2500));
  Add(touch.Move(1, 340, 150, 2600));  // moving after the press has answered drags nothing
  Add(touch.Release(1, 340, 150, 2700));
  ASSERT_EQ(Kinds(all), std::vector<Kind>{Kind::kLongPress});
  EXPECT_EQ(all[0].at, (IntPoint{300, 150}));
  // The next touch starts afresh.
  EXPECT_EQ(Kinds(touch.Press(2, 10, 10, 3000)), std::vector<Kind>{});
  EXPECT_EQ(Kinds(touch.Release(2, 10, 10, 3050)), std::vector<Kind>{Kind::kTap});
}

TEST_F(TouchGesturesTest, ADragReportsWhereItBeganAndWhereTheFingerIs) {
  Add(touch.Press(1, 100, 100, 0));
  Add(touch.Move(1, 112, 100, 100));  // past 11 px: a drag
  EXPECT_TRUE(touch.Dragging());
  EXPECT_EQ(touch.NextDeadline(), -1);  // a drag never turns into a long press
  Add(touch.Elapse(5000));
  Add(touch.Move(1, 150, 60, 900));
  Add(touch.Release(1, 160, 50, 1000));  // slow: no flick
  ASSERT_EQ(Kinds(all), (std::vector<Kind>{Kind::kDragStart, Kind::kDrag, Kind::kDrag, Kind::kDragEnd}));
  for (const Gesture& g : all) EXPECT_EQ(g.origin, (IntPoint{100, 100}));
  EXPECT_EQ(all[0].at, (IntPoint{112, 100}));
  EXPECT_EQ(all[2].at, (IntPoint{160, 50}));
  EXPECT_EQ(all[3].at, (IntPoint{160, 50}));
}

struct FlickCase {
  const char* name;
  double dx, dy;
  std::int64_t ms;
  std::vector<Kind> tail;  // what follows the drag's end
};

class FlickTest : public ::testing::TestWithParam<FlickCase> {};

TEST_P(FlickTest, OnlyAQuickSidewaysFlickSwipes) {
  const FlickCase& c = GetParam();
  GestureRecognizer touch;
  touch.Press(1, 500, 300, 0);
  std::vector<Gesture> out = touch.Move(1, 500 + c.dx / 2, 300 + c.dy / 2, c.ms / 2);
  std::vector<Gesture> end = touch.Release(1, 500 + c.dx, 300 + c.dy, c.ms);
  ASSERT_FALSE(end.empty());
  std::vector<Kind> kinds = Kinds(end);
  kinds.erase(kinds.begin(), std::find(kinds.begin(), kinds.end(), Kind::kDragEnd) + 1);
  EXPECT_EQ(kinds, c.tail);
}

INSTANTIATE_TEST_SUITE_P(
    Flicks, FlickTest,
    ::testing::Values(FlickCase{"left", -120, 10, 200, {Kind::kSwipeLeft}},
                      FlickCase{"right", 120, -10, 200, {Kind::kSwipeRight}},
                      FlickCase{"justFarEnough", -45, 0, 350, {Kind::kSwipeLeft}},
                      FlickCase{"tooShort", -40, 0, 100, {}},
                      FlickCase{"tooSlow", -300, 0, 351, {}},
                      FlickCase{"tooSteep", -120, 70, 200, {}},
                      FlickCase{"upward", 0, -200, 150, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchGesturesTest, SpreadingTwoFingersZoomsInOneStepPerRatio) {
  Add(touch.Press(1, 400, 300, 0));
  Add(touch.Press(2, 500, 300, 20));  // 100 px apart
  Add(touch.Move(2, 539, 300, 40));   // 139: not yet 1.4
  EXPECT_TRUE(all.empty());
  Add(touch.Move(2, 541, 300, 60));   // 141
  ASSERT_EQ(Kinds(all), std::vector<Kind>{Kind::kZoomIn});
  EXPECT_EQ(all[0].at, (IntPoint{471, 300}));  // between the fingers (470.5 rounded away)
  all.clear();
  Add(touch.Move(1, 200, 300, 80));   // 341 px: two more steps (196, 274.4) at once
  EXPECT_EQ(Kinds(all), (std::vector<Kind>{Kind::kZoomIn, Kind::kZoomIn}));
  all.clear();
  Add(touch.Move(1, 400, 300, 100));  // back to 141: 274.4 / 1.4 = 196, / 1.4 = 140 -> one step
  EXPECT_EQ(Kinds(all), (std::vector<Kind>{Kind::kZoomOut}));
  all.clear();
  // Lifting the fingers one after the other neither taps nor drags.
  Add(touch.Release(1, 400, 300, 200));
  Add(touch.Move(2, 300, 300, 220));
  Add(touch.Release(2, 300, 300, 240));
  EXPECT_TRUE(all.empty());
  EXPECT_EQ(Kinds(touch.Press(3, 0, 0, 300)), std::vector<Kind>{});
  EXPECT_EQ(Kinds(touch.Release(3, 0, 0, 310)), std::vector<Kind>{Kind::kTap});
}

TEST_F(TouchGesturesTest, ASecondFingerEndsADragAndPinches) {
  Add(touch.Press(1, 100, 100, 0));
  Add(touch.Move(1, 150, 100, 50));
  Add(touch.Press(2, 250, 100, 60));  // 100 px apart
  Add(touch.Move(2, 170, 100, 80));   // 20 px: closing past two steps
  Add(touch.Release(2, 170, 100, 90));
  Add(touch.Move(1, 400, 100, 100));  // the finger left is no drag
  Add(touch.Release(1, 400, 100, 110));
  EXPECT_EQ(Kinds(all), (std::vector<Kind>{Kind::kDragStart, Kind::kDragEnd, Kind::kZoomOut, Kind::kZoomOut,
                                           Kind::kZoomOut, Kind::kZoomOut}));
}

TEST_F(TouchGesturesTest, CancelEndsADragAndForgetsTheFingers) {
  Add(touch.Press(1, 100, 100, 0));
  Add(touch.Move(1, 100, 160, 50));
  Add(touch.Cancel());
  Add(touch.Release(1, 100, 170, 60));  // a finger no longer known
  Add(touch.Move(7, 1, 1, 70));         // nor one never pressed
  EXPECT_EQ(Kinds(all), (std::vector<Kind>{Kind::kDragStart, Kind::kDragEnd}));
  EXPECT_FALSE(touch.Dragging());
  EXPECT_TRUE(touch.Cancel().empty());
}

TEST(GestureLimitsTest, DistancesAreMillimetresOnThePanel) {
  GestureLimits tablet = GestureLimits::For(DisplayScale(ScreenFacts{1024, 600, 96.0, 170.0}));
  EXPECT_EQ(tablet.slopPx, 20);   // 3 mm at 170 dpi
  EXPECT_EQ(tablet.swipePx, 80);  // 12 mm
  GestureLimits coarse = GestureLimits::For(DisplayScale(ScreenFacts{1024, 600, 96.0, 48.0}));
  EXPECT_EQ(coarse.slopPx, 6);
  EXPECT_EQ(coarse.swipePx, 24);  // never less than a few pixels of jitter allow
}

}  // namespace
}  // namespace kestra
