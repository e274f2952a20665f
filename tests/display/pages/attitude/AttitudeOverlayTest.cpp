/*
 * Checks the cross-track scale at the foot of the attitude page and the wording of cross-track
 * distances. LayoutAttitudeOverlay turns the page size, the cross-track and the approach flag into
 * plain pixel geometry, so the tests compare coordinates without drawing anything.
 * AttitudeCrossTrackNm chooses the value for the page, CrossTrackText words it, and SplitGlyph
 * takes a trailing arrow off such a text. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "core/Geodesy.h"
#include "core/Units.h"
#include "display/pages/attitude/AttitudeOverlay.h"
#include "display/common/CrossTrackText.h"

namespace kestra {
namespace {

struct NeedleCase {
  int width;
  double xtkNm;
  bool approach;
  int needleX;
  const char* text;
  GlyphText::Glyph glyph;
};

// Half the page width carries the whole scale, so full scale is width / 4 to either side: 0.75 of
// 3 nm on 1280 px is 0.25 * 320 = 80 px. Only the needle is clamped; the text still gives the true
// 5.0 nm.
TEST(AttitudeOverlayTest, NeedleStandsWhereTheCrossTrackIsAndStopsAtTheScaleEnds) {
  const NeedleCase cases[] = {
      {1280, 0.75, false, 640 + 80, "0.8 nm", GlyphText::kRight},   // w/2 + round(w/16)
      {1024, 0.75, false, 512 + 64, "0.8 nm", GlyphText::kRight},
      {1280, 1.5, true, 640 + 320, "1.5 nm", GlyphText::kRight},    // clamped to the 1 nm end
      {1280, -5.0, false, 640 - 320, "5.0 nm", GlyphText::kLeft},   // clamped to the 3 nm end
      {1280, -0.5, true, 640 - 160, "0.5 nm", GlyphText::kLeft},
      {1280, 0.0, false, 640, "0 ft", GlyphText::kNone},
  };
  for (const NeedleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.xtkNm << (c.approach ? " approach" : ""));
    AttitudeOverlay o = LayoutAttitudeOverlay(c.width, 800, 20, c.xtkNm, c.approach, 80, 25, DistanceUnit::kNauticalMiles);
    ASSERT_TRUE(o.hasCrossTrack);
    const int ys = 800 - 20 - 10;
    EXPECT_EQ(o.scaleY, ys);
    EXPECT_EQ(o.needle.x1, c.needleX);
    EXPECT_EQ(o.needle.x2, c.needleX);
    EXPECT_EQ(o.needle.y1, ys - 15);
    EXPECT_EQ(o.needle.y2, ys + 15);
    EXPECT_EQ(o.needle.width, 5);
    EXPECT_EQ(o.text.text, c.text);
    EXPECT_EQ(o.text.glyph, c.glyph);
    EXPECT_EQ(o.textTop, ys + 10);
  }
}

TEST(AttitudeOverlayTest, ScaleHasATickEveryHalfMileLongAtWholeMiles) {
  // Without approach: 3 nm full scale, 13 ticks over half the page width.
  AttitudeOverlay o = LayoutAttitudeOverlay(1280, 800, 20, 0.2, false, 80, 25, DistanceUnit::kNauticalMiles);
  const int ys = 770;
  ASSERT_EQ(o.scale.size(), 1u + 12u + 2u);  // the bar, the ticks, the centre twice
  EXPECT_EQ(o.scale[0].x1, 320);
  EXPECT_EQ(o.scale[0].x2, 960);
  EXPECT_EQ(o.scale[0].y1, ys);
  EXPECT_EQ(o.scale[0].width, 3);
  auto tickAt = [&](int x) -> const AttitudeOverlay::Line* {
    for (size_t i = 1; i < o.scale.size(); ++i)
      if (o.scale[i].x1 == x) return &o.scale[i];
    return nullptr;
  };
  // Half a mile: short and thin; a whole mile (i = 2): long; the centre: two lines.
  const AttitudeOverlay::Line* half = tickAt(640 + 53);  // trunc(1/6 * 320)
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->width, 2);
  EXPECT_EQ(half->y1, ys - 5);
  EXPECT_EQ(half->y2, ys + 5);
  const AttitudeOverlay::Line* mile = tickAt(640 - 106);  // trunc(-2/6 * 320)
  ASSERT_NE(mile, nullptr);
  EXPECT_EQ(mile->width, 3);
  EXPECT_EQ(mile->y1, ys - 10);
  ASSERT_NE(tickAt(639), nullptr);
  ASSERT_NE(tickAt(641), nullptr);
  // The two centre lines stand on either side of the middle, with no third line between them.
  EXPECT_EQ(tickAt(640), nullptr);
  ASSERT_NE(tickAt(960), nullptr);
  EXPECT_EQ(tickAt(960)->width, 3);  // 3 nm

  // With approach: 1 nm full scale, five ticks.
  AttitudeOverlay a = LayoutAttitudeOverlay(1280, 800, 20, 0.2, true, 80, 25, DistanceUnit::kNauticalMiles);
  EXPECT_EQ(a.scale.size(), 1u + 4u + 2u);
  EXPECT_DOUBLE_EQ(a.fullScaleNm, 1);
}

TEST(AttitudeOverlayTest, WithoutCrossTrackOnlyTheResetButtonRemains) {
  AttitudeOverlay o = LayoutAttitudeOverlay(1024, 600, 18, kNoDistance, false, 80, 25, DistanceUnit::kNauticalMiles);
  EXPECT_FALSE(o.hasCrossTrack);
  EXPECT_TRUE(o.scale.empty());
  // The button sits in the bottom left corner, 600 - 25 = 575. Its right and bottom edges are
  // exclusive: x runs from 0 to 79, y from 575 to 599.
  EXPECT_EQ(o.resetArea.x, 0);
  EXPECT_EQ(o.resetArea.y, 575);
  EXPECT_EQ(o.resetArea.width, 80);
  EXPECT_EQ(o.resetArea.height, 25);
  EXPECT_TRUE(o.resetArea.Contains(0, 599));
  EXPECT_TRUE(o.resetArea.Contains(79, 575));
  EXPECT_FALSE(o.resetArea.Contains(80, 590));
  EXPECT_FALSE(o.resetArea.Contains(10, 574));
}

// Without an approach the cross-track passes through and the deviation, the last argument, has no
// effect. With one, the deviation must be known, and the distance is rounded to whole feet and
// turned back into miles.
TEST(AttitudeOverlayTest, ApproachShowsTheApproachDisplaysCrossTrackInWholeFeet) {
  EXPECT_DOUBLE_EQ(AttitudeCrossTrackNm(false, 0.75, kNoAngle), 0.75);
  EXPECT_EQ(AttitudeCrossTrackNm(false, kNoDistance, 1.0), kNoDistance);
  // No course deviation: the approach display has no cross-track, nor has this page.
  EXPECT_EQ(AttitudeCrossTrackNm(true, 0.75, kNoAngle), kNoDistance);
  // 0.1 nm is 607.6115 ft, shown as 608 ft.
  EXPECT_DOUBLE_EQ(AttitudeCrossTrackNm(true, 0.1, 0.5), 608 / 6076.115);
  // Rounding is symmetric, so the sign survives.
  EXPECT_DOUBLE_EQ(AttitudeCrossTrackNm(true, -0.1, 0.5), -608 / 6076.115);
}

struct TextCase {
  int unit;
  double xtkNm;
  const char* text;
};

TEST(CrossTrackTextTest, TenthsInTheDisplayUnitFeetOrMetresCloseToTheLine) {
  const TextCase cases[] = {
      {0, 0.05, "304 ft >"}, {0, -0.05, "304 ft <"}, {0, 0.0, "0 ft"},       {0, 1.23, "1.2 nm >"},
      {0, -0.1, "0.1 nm <"}, {0, 12.0, "12.0 nm >"}, {1, 1.0, "1.2 mi >"},    {2, 0.05, "93 mt >"},
      {2, -0.05, "93 mt <"}, {2, 0.0, "0 mt"},       {2, -2.0, "3.7 km <"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(CrossTrackText(c.xtkNm, DistanceUnitOf(c.unit)), c.text) << c.unit << " " << c.xtkNm;
  }
}

TEST(CrossTrackTextTest, AnArrowAtTheEndBecomesAGlyph) {
  struct Case {
    const char* in;
    const char* text;
    GlyphText::Glyph glyph;
  };
  // The space before the arrow goes with it. A lone ">" stays text, since nothing would be left to
  // show.
  for (const Case& c : {Case{"304 ft >", "304 ft", GlyphText::kRight}, Case{"1.2 nm <", "1.2 nm", GlyphText::kLeft},
                        Case{"18 ft ^", "18 ft", GlyphText::kUp}, Case{"18 ft v", "18 ft", GlyphText::kDown},
                        Case{"0 ft", "0 ft", GlyphText::kNone}, Case{">", ">", GlyphText::kNone},
                        Case{"", "", GlyphText::kNone}}) {
    GlyphText g = SplitGlyph(c.in);
    EXPECT_EQ(g.text, c.text) << c.in;
    EXPECT_EQ(g.glyph, c.glyph) << c.in;
  }
}

}  // namespace
}  // namespace kestra
