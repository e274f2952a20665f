/*
 * Computes the shapes of a heading-up compass rose with its course needle and deviation bar.
 * SetCentre() fixes the size and SetValues() the readings; the const methods then derive each
 * shape from both, so the two setters come first. Angles run counter-clockwise from the right,
 * which puts the present track at 90 degrees, the top. NeedleAngle() is the shared direction of
 * the needle, its head, the marks, the bar and the to/from triangle.
 */
#include "display/instruments/HsiGeometry.h"

#include <algorithm>
#include <cstdio>

#include "core/Numbers.h"

namespace kestra {

HsiValues ComputeHsiValues(double trackMag, double desiredTrackMag, double courseDeviationDeg,
                           double radialFromActiveMag, double bearingMag) {
  HsiValues v;
  // 1000 stands for "no track", and TrackText() tests for exactly that number.
  v.trackDeg = trackMag == kNoAngle ? 1000 : RoundHalfAway(trackMag);
  v.courseDeg = desiredTrackMag == kNoAngle ? 0 : RoundHalfAway(desiredTrackMag);
  v.deviationDeg = courseDeviationDeg;
  v.bearingDeg = bearingMag;
  if (desiredTrackMag != kNoAngle && radialFromActiveMag != kNoAngle) {
    // Beyond the waypoint the course from it to the aircraft runs with the desired track.
    const int d = AngleDifference(desiredTrackMag, radialFromActiveMag);
    // With a desired track of 90, a radial of 100 gives -1 (the waypoint is behind) and a radial
    // of 270 gives 1 (still ahead). Exactly abeam counts as 1.
    v.toFrom = d > -90 && d < 90 ? -1 : 1;
  }
  return v;
}

void HsiGeometry::SetCentre(int x, int y) {
  centre_ = {x, y};
  // The radius follows the horizontal room up to a limit: x = 100 gives 85, x = 200 or more gives
  // 185.
  const int half = std::min(x, 200);
  roseRadius_ = half - 15;
}

void HsiGeometry::SetValues(const HsiValues& values) {
  values_ = values;
  // The marker for "no value" is tested first, since clamping could turn it into an ordinary
  // deflection.
  if (values_.deviationDeg != kNoAngle) values_.deviationDeg = std::clamp(values_.deviationDeg, -kFullScaleDeg, kFullScaleDeg);
}

std::array<HsiGeometry::RoseTick, HsiGeometry::kTicks> HsiGeometry::RoseTicks() const {
  // Heading-up: the track's tick stands at 90 degrees.
  const int h = ((values_.trackDeg + 90) % 360 + 360) % 360;
  std::array<RoseTick, kTicks> ticks;
  for (int i = 0; i < kTicks; ++i) {
    RoseTick& t = ticks[i];
    t.angleDeg = h % 10 + 10 * i;
    // Values fall as angles rise, because headings run clockwise. For track 47, h is 137: the
    // first tick stands at 7 degrees with value 130, and the next at 17 degrees with 120.
    t.value = (10 * (h / 10) + 360 - 10 * i) % 360;
    t.length = t.value % 30 == 0 ? 15 : 10;
    t.line = {PolarPoint(centre_, roseRadius_, t.angleDeg), PolarPoint(centre_, roseRadius_ - t.length, t.angleDeg)};
  }
  return ticks;
}

std::string HsiGeometry::TickLabel(const RoseTick& tick) {
  return tick.value % 30 == 0 ? HeadingLabel(tick.value) : std::string();
}

PixelRect HsiGeometry::LabelBox(const RoseTick& tick, int textWidth, int textHeight) const {
  // The text's edge nearest the centre lies at this radius: its left edge at the right of the
  // rose, its right edge at the left, its bottom edge at the top. The cosine and sine terms below
  // slide the box smoothly between these cases.
  const double rho = roseRadius_ - tick.length - 20;
  const double c = CosDeg(tick.angleDeg), s = SinDeg(tick.angleDeg);
  const int x = centre_.x + RoundHalfAway(rho * c + (c - 1) * textWidth / 2.0);
  const int y = centre_.y - RoundHalfAway(rho * s + (s + 1) * textHeight / 2.0);
  return {x, y, x + textWidth, y + textHeight};
}

std::string HsiGeometry::TrackText() const {
  if (values_.trackDeg == 1000) return "...";
  char text[16];
  std::snprintf(text, sizeof text, "%03d", values_.trackDeg);
  return text;
}

PixelRect HsiGeometry::TrackBox(int textWidth, int textHeight) const {
  const int width = textWidth + 4;
  const int left = centre_.x - width / 2;
  const int bottom = centre_.y - roseRadius_ - 8;
  return {left, bottom - textHeight, left + width, bottom};
}

std::array<IntPoint, 5> HsiGeometry::LubberMark() const {
  const int x = centre_.x, y = centre_.y - roseRadius_;
  return {{{x - 20, y - 5}, {x - 5, y - 5}, {x, y}, {x + 5, y - 5}, {x + 20, y - 5}}};
}

std::optional<std::array<Segment, 8>> HsiGeometry::BearingNotch() const {
  if (values_.bearingDeg == kNoAngle) return std::nullopt;
  // 810 is 90 plus two full turns, which keeps usual differences positive. A bearing equal to the
  // track gives 90, the top; track 30 with bearing 120 gives 0, the right.
  const int p = ((RoundHalfAway(values_.trackDeg - values_.bearingDeg) + 810) % 360 + 360) % 360;
  std::array<Segment, 8> chords;
  const int radii[] = {roseRadius_ - 4, roseRadius_ - 2, roseRadius_, roseRadius_ + 2};
  for (int k = 0; k < 4; ++k) {
    // Four radii 2 px apart thicken the ring on both sides of the bearing, leaving a gap of 2
    // degrees at the bearing itself.
    chords[k] = {PolarPoint(centre_, radii[k], p - 1), PolarPoint(centre_, radii[k], p - 7)};
    chords[k + 4] = {PolarPoint(centre_, radii[k], p + 1), PolarPoint(centre_, radii[k], p + 7)};
  }
  return chords;
}

int HsiGeometry::NeedleAngle() const {
  int e = ((values_.trackDeg - values_.courseDeg + 360) % 360 + 360) % 360;
  // Takes the short way round: track 350 and course 10 give 340, then -20, so the needle stands at
  // 70, 20 degrees right of the top.
  if (e > 180) e -= 360;
  return e + 90;
}

HsiGeometry::Triangle HsiGeometry::ToFromTriangle() const {
  const int a = NeedleAngle();
  const int side = values_.toFrom == 1 ? 1 : -1;
  const int half = roseRadius_ / 2;
  Triangle t;
  // The third point lies further out along the needle, so the triangle points toward the arrow
  // head for 1 and toward the tail otherwise.
  t.points = {AlongAcross(centre_, a, 15 * side, half - 20), AlongAcross(centre_, a, 15 * side, half),
              AlongAcross(centre_, a, 25 * side, half - 10)};
  // Points are filled in for 0 as well; the caller has to look at this flag before drawing them.
  t.noIndication = values_.toFrom == 0;
  return t;
}

std::array<Segment, 10> HsiGeometry::DeviationMarks() const {
  const int a = NeedleAngle();
  // Not rounded to whole pixels first, so that the marks stay under the bar's degrees.
  const double step = NeedleRadius() / 6.0;
  std::array<Segment, 10> marks;
  int n = 0;
  for (int k = -5; k <= 5; ++k) {
    // The centre has no mark, which leaves exactly the ten entries of the array.
    if (k == 0) continue;
    marks[n++] = {AlongAcross(centre_, a, 0, k * step), AlongAcross(centre_, a, 10, k * step)};
  }
  return marks;
}

std::array<Segment, 2> HsiGeometry::Needle() const {
  const int a = NeedleAngle();
  const int big = NeedleRadius();
  // Two strokes leave the middle free for the deviation bar. The front one starts 19 px short of
  // the tip, overlapping the 24 px arrow head by 5 so that no gap shows.
  return {{{AlongAcross(centre_, a, big - 19, 0), AlongAcross(centre_, a, big / 2, 0)},
           {AlongAcross(centre_, a, -big, 0), AlongAcross(centre_, a, -(big / 2), 0)}}};
}

double HsiGeometry::PixelsPerDegree() const {
  // R/12: two degrees from mark to mark, so full scale stands on the outermost mark.
  return NeedleRadius() / 12.0;
}

std::optional<Segment> HsiGeometry::DeviationBar() const {
  if (values_.deviationDeg == kNoAngle) return std::nullopt;
  const int a = NeedleAngle();
  const double across = PixelsPerDegree() * values_.deviationDeg;
  // Ends 5 px short of the needle's strokes, so the bar reads as the needle's missing middle,
  // shifted sideways.
  const double half = NeedleRadius() / 2 - 5;
  return Segment{AlongAcross(centre_, a, -half, across), AlongAcross(centre_, a, half, across)};
}

std::array<IntPoint, 3> HsiGeometry::ArrowHead() const {
  const int a = NeedleAngle();
  const int big = NeedleRadius();
  return {{AlongAcross(centre_, a, big, 0), AlongAcross(centre_, a, big - 24, 10), AlongAcross(centre_, a, big - 24, -10)}};
}

}  // namespace kestra
