#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "display/instruments/GuidanceText.h"
#include "display/instruments/GuidanceValues.h"
#include "display/instruments/HsiGeometry.h"
#include "display/instruments/TrackBox.h"

namespace kestra {
namespace {

// The tick that carries `label`, or none.
const HsiGeometry::RoseTick* TickLabelled(const std::array<HsiGeometry::RoseTick, 36>& ticks, const std::string& label) {
  for (const auto& tick : ticks)
    if (HsiGeometry::TickLabel(tick) == label) return &tick;
  return nullptr;
}

HsiGeometry HsiAt(int track, int course = 0, int toFrom = 0, double deviation = 0.0, double bearing = kNoAngle) {
  HsiGeometry hsi;
  hsi.SetCentre(640, 400);
  hsi.SetValues({track, course, deviation, toFrom, bearing});
  return hsi;
}

TEST(HsiTest, CardinalLabelsStandWhereTheTrackPutsThem) {
  struct Case {
    int track;
    const char* label;
    int angle;  // drawing angle: 90 up, 180 left
  };
  const Case cases[] = {
      {0, "N", 90}, {0, "E", 0}, {0, "S", 270}, {0, "W", 180},
      {90, "E", 90}, {90, "N", 180}, {90, "S", 0},
      {275, "W", 95},  // between ticks: the rose turns by the odd degrees too
      {1000, "N", 10},  // unknown: drawn as for a track of 280
  };
  for (const Case& c : cases) {
    const HsiGeometry hsi = HsiAt(c.track);
    const auto ticks = hsi.RoseTicks();
    const auto* tick = TickLabelled(ticks, c.label);
    ASSERT_NE(tick, nullptr) << c.track << " " << c.label;
    EXPECT_EQ(tick->angleDeg % 360, c.angle) << c.track << " " << c.label;
    EXPECT_EQ(tick->length, 15);
  }
  // With the track at 0 the "N" label sits straight above the centre inside its tick.
  const HsiGeometry hsi = HsiAt(0);
  const auto ticks = hsi.RoseTicks();
  const PixelRect box = hsi.LabelBox(*TickLabelled(ticks, "N"), 12, 20);
  EXPECT_EQ(box.left + box.Width() / 2, 640);
  EXPECT_EQ(box.top, 400 - (185 - 15 - 20) - 20);
  // "E" on its right, the box reaching outward from the label radius toward its tick.
  const PixelRect east = hsi.LabelBox(*TickLabelled(ticks, "E"), 12, 20);
  EXPECT_EQ(east.left, 640 + 150);
  EXPECT_LT(east.right, 640 + 185 - 15);
  EXPECT_EQ(east.top + east.Height() / 2, 400);
}

TEST(HsiTest, TrackReadOutAndLabels) {
  EXPECT_EQ(HsiAt(5).TrackText(), "005");
  EXPECT_EQ(HsiAt(1000).TrackText(), "...");
  const auto ticks = HsiAt(0).RoseTicks();
  std::vector<std::string> labels;
  for (const auto& tick : ticks)
    if (!HsiGeometry::TickLabel(tick).empty()) labels.push_back(HsiGeometry::TickLabel(tick));
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"12", "15", "21", "24", "3", "30", "33", "6", "E", "N", "S", "W"}));
  // The read-out box stands on the rim's lubber mark.
  const HsiGeometry hsi = HsiAt(0);
  EXPECT_EQ(hsi.TrackBox(40, 26), (PixelRect{640 - 22, 400 - 185 - 8 - 26, 640 + 22, 400 - 185 - 8}));
  EXPECT_EQ(hsi.LubberMark()[2], (IntPoint{640, 400 - 185}));
}

TEST(HsiTest, RoseRadiusFollowsNarrowPagesUpTo400Pixels) {
  struct Case {
    int pageWidth;
    int radius;
  };
  for (const Case c : {Case{300, 135}, Case{398, 184}, Case{400, 185}, Case{1280, 185}}) {
    HsiGeometry hsi;
    hsi.SetCentre(c.pageWidth / 2, 300);
    EXPECT_EQ(hsi.RoseRadius(), c.radius) << c.pageWidth;
    EXPECT_EQ(hsi.NeedleRadius(), c.radius - 20);
  }
}

TEST(HsiTest, DeviationIsClampedToFullScaleOnTheOutermostMark) {
  struct Case {
    double deviation;
    double stored;
    int mark;  // index into DeviationMarks (-5..-1 are 0..4, 1..5 are 5..9)
  };
  for (const Case c : {Case{12, 10, 9}, Case{-25, -10, 0}, Case{10, 10, 9}, Case{4, 4, 6}}) {
    const HsiGeometry hsi = HsiAt(0, 0, 1, c.deviation);
    EXPECT_EQ(hsi.Values().deviationDeg, c.stored) << c.deviation;
    const auto bar = hsi.DeviationBar();
    ASSERT_TRUE(bar.has_value());
    const IntPoint mark = hsi.DeviationMarks()[c.mark].from;
    // The needle points up: the bar is vertical and crosses its mark's line.
    EXPECT_EQ(bar->from.x, mark.x) << c.deviation;
    EXPECT_EQ(bar->to.x, mark.x) << c.deviation;
  }
  EXPECT_FALSE(HsiAt(0, 0, 1, kNoAngle).DeviationBar().has_value());
  // A degree is R/12 of the needle radius (165 px here), not rounded through whole pixels per
  // mark: 3 degrees are 41.25 px, 10 degrees 137.5 px.
  EXPECT_EQ(HsiAt(0, 0, 1, 3).DeviationBar()->from.x, 640 + 41);
  EXPECT_EQ(HsiAt(0, 0, 1, 10).DeviationBar()->from.x, 640 + 138);
  EXPECT_EQ(HsiAt(0, 0, 1, -7).DeviationBar()->from.x, 640 - 96);
}

TEST(HsiTest, ToFromTriangleSideAndColour) {
  struct Case {
    int toFrom;
    bool ahead;  // on the needle's head side
    bool red;
  };
  for (const Case c : {Case{1, true, false}, Case{-1, false, false}, Case{0, false, true}}) {
    const HsiGeometry::Triangle t = HsiAt(0, 0, c.toFrom).ToFromTriangle();
    EXPECT_EQ(t.noIndication, c.red) << c.toFrom;
    for (const IntPoint& p : t.points) {
      EXPECT_EQ(p.y < 400, c.ahead) << c.toFrom;
      EXPECT_GT(p.x, 640);  // right of the needle
    }
  }
}

TEST(HsiTest, NeedleTurnsWithCourseAgainstTrack) {
  // Course 90 with the track at 0: the needle points right, its arrow tip on radius R.
  const HsiGeometry hsi = HsiAt(0, 90);
  EXPECT_EQ(hsi.NeedleAngle(), 0);
  EXPECT_EQ(hsi.ArrowHead()[0], (IntPoint{640 + 165, 400}));
  EXPECT_EQ(HsiAt(350, 10).NeedleAngle(), 70);
  EXPECT_EQ(HsiAt(10, 350).NeedleAngle(), 110);
  EXPECT_EQ(HsiAt(0, 180).NeedleAngle(), 270);
}

TEST(HsiTest, BearingNotchOnTheRim) {
  EXPECT_FALSE(HsiAt(0).BearingNotch().has_value());
  // Bearing 90 with the track at 0: the notch stands at drawing angle 0, a gap of 2 degrees.
  const auto notch = HsiAt(0, 0, 0, 0.0, 90.0).BearingNotch();
  ASSERT_TRUE(notch.has_value());
  const Segment rim = (*notch)[2];  // radius r, first group
  EXPECT_EQ(rim.from, PolarPoint({640, 400}, 185, -1));
  EXPECT_EQ(rim.to, PolarPoint({640, 400}, 185, -7));
  EXPECT_EQ((*notch)[6].from, PolarPoint({640, 400}, 185, 1));
}

TEST(HsiTest, ToFromFromTheCourseBeyondTheWaypoint) {
  struct Case {
    double desired, radial;
    int toFrom;
  };
  for (const Case c : {Case{90, 270, 1}, Case{90, 90, -1}, Case{90, 179, -1}, Case{90, 181, 1}, Case{90, kNoAngle, 0},
                       Case{kNoAngle, 90, 0}}) {
    EXPECT_EQ(ComputeHsiValues(10, c.desired, 0, c.radial, 45).toFrom, c.toFrom) << c.desired << " " << c.radial;
  }
  const HsiValues v = ComputeHsiValues(89.6, 45.4, 1.5, 270, 44.5);
  EXPECT_EQ(v.trackDeg, 90);
  EXPECT_EQ(v.courseDeg, 45);
  EXPECT_EQ(v.deviationDeg, 1.5);
  EXPECT_EQ(v.bearingDeg, 44.5);
  EXPECT_EQ(ComputeHsiValues(kNoAngle, 10, 0, 10, 10).trackDeg, 1000);
}

TEST(TrackBoxTest, TextAndBox) {
  EXPECT_EQ(TrackBoxText(0), "000");
  EXPECT_EQ(TrackBoxText(359.6), "360");
  EXPECT_EQ(TrackBoxText(7.5), "008");
  EXPECT_EQ(TrackBoxText(kNoAngle), "...");
  EXPECT_EQ(TrackBoxHalfWidth(45), 23);
  EXPECT_EQ(TrackBoxHeight(30), 26);
  EXPECT_EQ(TrackBoxRect(640, 4, 23, 26), (PixelRect{617, 4, 667, 30}));
}

TEST(GuidanceTextTest, HeightAbovePathSaysWhichWayToGo) {
  EXPECT_EQ(HeightAbovePathText(-18), "18 ft ^");
  EXPECT_EQ(HeightAbovePathText(0), "0 ft");
  EXPECT_EQ(HeightAbovePathText(40), "40 ft v");
  EXPECT_EQ(SplitGlyph(HeightAbovePathText(-18)).glyph, GlyphText::kUp);
  EXPECT_EQ(SplitGlyph(HeightAbovePathText(40)).glyph, GlyphText::kDown);
}

TEST(ApproachValuesTest, GlidePathAtOneMileAndThreeHundredFeet) {
  ApproachInputs in;
  in.altitudeFt = 1300;
  in.runwayElevationFt = 1000;
  in.distanceToThresholdNm = 1.0;
  in.pageUnit = 20;
  const ApproachGuidanceValues v = ApproachValues(in);
  // 2.83 degrees: 18 ft under the 3-degree path (318 ft), the needle 17 px up.
  EXPECT_EQ(v.heightAbovePathFt, -18);
  EXPECT_EQ(v.verticalText, "18 ft ^");
  EXPECT_EQ(v.verticalOffset, 17);
  EXPECT_EQ(v.lateralOffset, kNoOffset);
  EXPECT_EQ(v.crossTrackText, "");
  const GuidanceLayout layout({400, 300}, 20, false);
  const auto needles = layout.Needles(v.verticalOffset, v.lateralOffset);
  ASSERT_EQ(needles.size(), 1u);
  EXPECT_EQ(needles[0], (Segment{{300, 283}, {500, 283}}));
}

TEST(ApproachValuesTest, LateralNeedleAndClamps) {
  ApproachInputs in;
  in.pageUnit = 20;
  in.courseDeviationDeg = 3.0;  // beyond full scale
  in.signedCrossTrackNm = 0.05;
  ApproachGuidanceValues v = ApproachValues(in);
  EXPECT_EQ(v.lateralOffset, 100);
  EXPECT_EQ(v.crossTrackText, "304 ft >");
  EXPECT_EQ(v.crossTrackFt, 304);
  EXPECT_EQ(v.verticalOffset, kNoOffset);  // no altitude
  in.courseDeviationDeg = -1.125;
  EXPECT_EQ(ApproachValues(in).lateralOffset, -50);
  // High above a close threshold the glide-path needle stops at full scale, even right
  // over the threshold.
  in.altitudeFt = 2000;
  in.runwayElevationFt = 0;
  for (double distance : {0.5, 0.0}) {
    in.distanceToThresholdNm = distance;
    EXPECT_EQ(ApproachValues(in).verticalOffset, -100) << distance;
  }
}

TEST(VnavValuesTest, RequiredVerticalSpeed) {
  struct Case {
    int climbFt;
    double distanceNm, speedKt;
    int fpm;
    const char* text;
  };
  const Case cases[] = {
      {-2000, 10, 120, -400, "-400"},
      {-5000, 2, 150, -6250, "-3000+"},
      {3000, 2, 60, 1500, "1500"},
      {5000, 2, 60, 2500, "2000+"},
  };
  for (const Case& c : cases) {
    VnavInputs in;
    in.altitudeFt = 6000;
    in.targetAltitudeFt = 6000 + c.climbFt;
    in.targetDistanceNm = c.distanceNm;
    in.groundSpeedKt = c.speedKt;
    in.pathAngleRad = -0.05;
    in.pageUnit = 20;
    const VnavGuidanceValues v = VnavValues(in);
    ASSERT_TRUE(v.verticalSpeedFpm.has_value()) << c.climbFt;
    EXPECT_EQ(*v.verticalSpeedFpm, c.fpm) << c.climbFt;
    EXPECT_EQ(VerticalSpeedText(*v.verticalSpeedFpm), c.text) << c.climbFt;
  }
}

TEST(VnavValuesTest, OffsetAndHeightAgainstThePath) {
  VnavInputs in;
  in.altitudeFt = 3000;
  in.targetAltitudeFt = 2000;
  in.targetDistanceNm = 3.0;
  in.pathAngleRad = -0.05;  // about -2.86 degrees
  in.pageUnit = 20;
  VnavGuidanceValues v = VnavValues(in);
  // The path loses round(tan(-0.05) x 18228) = -912 ft: the aircraft is 88 ft above it.
  EXPECT_EQ(v.heightAbovePathFt, 88);
  EXPECT_EQ(v.verticalText, "88 ft v");
  EXPECT_LT(v.verticalOffset, 0);  // steeper than the path: the bar below the centre
  EXPECT_FALSE(v.verticalSpeedFpm.has_value());  // no ground speed
  // Far beyond the scale the bar stops at full scale.
  in.targetAltitudeFt = -20000;
  EXPECT_EQ(VnavValues(in).verticalOffset, -100);
  // No altitude or no distance: no bar.
  in.targetDistanceNm = 0;
  EXPECT_EQ(VnavValues(in).verticalOffset, kNoOffset);
  in.targetDistanceNm = 3;
  in.altitudeFt = kNoAltitude;
  EXPECT_EQ(VnavValues(in).verticalOffset, kNoOffset);
}

TEST(GuidanceLayoutTest, ScalesAndTexts) {
  const GuidanceLayout approach({400, 300}, 20, false);
  const auto needles = approach.Needles(-10, 30);
  ASSERT_EQ(needles.size(), 2u);
  EXPECT_EQ(needles[0], (Segment{{430, 200}, {430, 400}}));
  EXPECT_EQ(needles[1], (Segment{{300, 310}, {500, 310}}));
  EXPECT_EQ(approach.Scale().size(), 20u);  // ten ticks each way, none at the centre
  EXPECT_EQ(approach.CrossTrackTextAt(60, 20), (IntPoint{400 + 125 - 60, 300 - 10 - 20}));
  EXPECT_EQ(approach.VerticalTextAt(), (IntPoint{410, 380}));

  const GuidanceLayout vnav({840, 380}, 20, true);
  const auto bar = vnav.Needles(15, 99);
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0], (Segment{{820, 365}, {860, 365}}));
  EXPECT_TRUE(vnav.Needles(kNoOffset, 0).empty());
  const auto scale = vnav.Scale();
  EXPECT_EQ(scale.size(), 12u);  // ten horizontal ticks and the double centre line
  EXPECT_EQ(vnav.VerticalTextAt(), (IntPoint{815, 380 + 105}));
}

}  // namespace
}  // namespace kestra
