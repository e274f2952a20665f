#include "display/common/DisplayScale.h"

#include <gtest/gtest.h>

#include <limits>

#include "display/common/DisplayFonts.h"

namespace kestra {
namespace {

struct WindowCase {
  int width, height;
  double dpr;
  double factor;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " at " << c.dpr; }

class DisplayScaleWindowTest : public ::testing::TestWithParam<WindowCase> {};

// The window sizes are logical pixels: QT_SCALE_FACTOR=2 on a 2560x1600 panel gives 1280x800.
TEST_P(DisplayScaleWindowTest, FactorIsTheTighterSideOfTheDesign) {
  const WindowCase& c = GetParam();
  DisplayScale scale(ScreenFacts{c.width, c.height, 96.0, 96.0, c.dpr});
  EXPECT_DOUBLE_EQ(scale.Factor(), c.factor);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DisplayScaleWindowTest,
    ::testing::Values(WindowCase{1024, 600, 1.0, 1.0},     // the design
                      WindowCase{1280, 800, 1.0, 1.25},    // width 1.25, height 1.33
                      WindowCase{1280, 800, 2.0, 1.25},    // the same in logical pixels, only sharper
                      WindowCase{1920, 1080, 1.0, 1.8},    // height 1.8, width 1.875
                      WindowCase{2560, 1600, 1.0, 2.5},
                      WindowCase{800, 1280, 1.0, 0.8},     // a tablet upright: the width rules
                      WindowCase{1030, 604, 1.0, 1.0},     // a few pixels more: no new fonts
                      WindowCase{300, 200, 1.0, 0.6},      // never unreadably small
                      WindowCase{20000, 12000, 1.0, 4.0},  // nor absurdly large
                      WindowCase{0, 0, 1.0, 1.0}));        // a window not yet laid out

TEST(DisplayScaleTest, PxRoundsAndKeepsHairlines) {
  DisplayScale scale(ScreenFacts{1920, 1080});
  EXPECT_EQ(scale.Px(30), 54);
  EXPECT_EQ(scale.Px(75), 135);
  EXPECT_EQ(scale.Px(-30), -54);
  EXPECT_EQ(scale.Px(0), 0);
  DisplayScale small(ScreenFacts{300, 200});
  EXPECT_EQ(small.Px(1), 1);  // 0.6 would round to 1 anyway; 0.4 must not vanish either
  EXPECT_EQ(small.Px(0.5), 1);
}

TEST(DisplayScaleTest, TouchTargetIsNineMillimetresOnThePanel) {
  // 96 logical pixels per inch: 9 mm = 34 px; a 7" 1024x600 tablet (170 dpi): 60 px; a 27"
  // 2560x1440 monitor at QT_SCALE_FACTOR=2: 54 logical pixels per inch, 19 px.
  EXPECT_EQ(DisplayScale(ScreenFacts{1024, 600, 96.0, 96.0}).TouchTarget(), 34);
  EXPECT_EQ(DisplayScale(ScreenFacts{1024, 600, 96.0, 170.0}).TouchTarget(), 60);
  EXPECT_EQ(DisplayScale(ScreenFacts{1280, 720, 96.0, 54.0, 2.0}).TouchTarget(), 19);
  // The window's size does not make a finger larger.
  EXPECT_EQ(DisplayScale(ScreenFacts{2560, 1600, 96.0, 96.0}).TouchTarget(), 34);
  EXPECT_EQ(DisplayScale(ScreenFacts{1024, 600, 96.0, 96.0}).AtLeastTouch(20), 34);
  EXPECT_EQ(DisplayScale(ScreenFacts{1024, 600, 96.0, 96.0}).AtLeastTouch(50), 50);
}

TEST(DisplayScaleTest, AnUnbelievablePanelSizeFallsBackToTheLogicalDpi) {
  for (double bogus : {0.0, -5.0, 3.0, 5000.0, std::numeric_limits<double>::quiet_NaN()}) {
    DisplayScale scale(ScreenFacts{1024, 600, 120.0, bogus});
    EXPECT_DOUBLE_EQ(scale.PanelDpi(), 120.0) << bogus;
  }
  DisplayScale noDpi(ScreenFacts{1024, 600, 0.0, 0.0, 0.0});
  EXPECT_DOUBLE_EQ(noDpi.PanelDpi(), 96.0);
  EXPECT_DOUBLE_EQ(noDpi.FontDpi(), 96.0);
  EXPECT_DOUBLE_EQ(noDpi.DevicePixelRatio(), 1.0);
}

TEST(DisplayScaleTest, FontsGrowWithTheWindow) {
  const FontSettings normal{"Liberation Sans Narrow", FontSettings::kNormal};
  DisplayFonts design(normal, DisplayScale(ScreenFacts{1024, 600}));
  DisplayFonts tablet(normal, DisplayScale(ScreenFacts{1280, 800}));
  DisplayFonts desktop(normal, DisplayScale(ScreenFacts{1920, 1080}));
  EXPECT_EQ(design.Font(DisplayFonts::kNormal).cellHeightPx, 24);
  EXPECT_EQ(tablet.Font(DisplayFonts::kNormal).cellHeightPx, 30);
  EXPECT_EQ(desktop.Font(DisplayFonts::kNormal).cellHeightPx, 43);  // 43.2
  // The font that ignores the size class still follows the window.
  EXPECT_EQ(desktop.Font(DisplayFonts::kFixed).cellHeightPx, 43);
}

}  // namespace
}  // namespace kestra
