/*
 * Works out the heading arc's ticks and bearing pointer in page pixels. Layout must run first,
 * because it sets the centre, radius and points the rest is built on. A heading lies at drawing
 * angle 90 + track - heading, so the track itself is at the top.
 */
#include "display/pages/efis/EfisArc.h"

#include <algorithm>

#include "core/Geodesy.h"
#include "core/Numbers.h"

namespace kestra {

void EfisArc::Layout(int width, int height, IntPoint centre, int dotsPerInch) {
  width_ = width;
  height_ = height;
  centre_ = centre;
  gap_ = TopGap(dotsPerInch);
  radius_ = centre.y - gap_;
  for (int a = kFirstAngle; a <= kLastAngle; ++a) points_[a - kFirstAngle] = PolarPoint(centre_, radius_, a);
}

std::vector<EfisArc::Tick> EfisArc::Ticks(double track) const {
  int t = RoundHalfAway(track);
  int lowest = t - 40;
  if (lowest < 0) {
    // Both move up a turn to keep the tick values positive: track 10 gives 370 and 330, so the
    // ticks run from 330 to 410.
    t += 360;
    lowest += 360;
  }
  std::vector<Tick> ticks;
  for (int v = 5 * (lowest / 5); v <= t + 40; v += 5) {
    Tick tick;
    tick.value = v;
    tick.angleDeg = 90 + t - v;
    if (tick.angleDeg < kFirstAngle || tick.angleDeg > kLastAngle) continue;
    const int length = v % 10 == 0 ? 15 : 10;
    tick.line = {points_[tick.angleDeg - kFirstAngle], PolarPoint(centre_, radius_ - length, tick.angleDeg)};
    if (v % 30 == 0) tick.label = HeadingLabel(v);
    ticks.push_back(tick);
  }
  return ticks;
}

PixelRect EfisArc::LabelBox(const Tick& tick, int boxWidth, int boxHeight) {
  const int left = tick.line.to.x - boxWidth / 2;
  const int top = tick.line.to.y + 2;
  return {left, top, left + boxWidth, top + boxHeight};
}

std::optional<std::array<IntPoint, 3>> EfisArc::BearingPointer(double track, double bearing) const {
  if (track == kNoAngle || bearing == kNoAngle) return std::nullopt;
  const int t = RoundHalfAway(track);
  const int b = RoundHalfAway(bearing);
  // 450 is a full turn plus the 90 of the arc's top, and the second modulo keeps the angle from
  // going negative. Track 10 and bearing 350 give 110, 20 degrees left of the top.
  const int a = ((t - b + 450) % 360 + 360) % 360;
  if (a < kFirstAngle || a > kLastAngle) return std::nullopt;
  const int r1 = radius_ - 10;
  const int r2 = r1 - std::min(width_, height_) / 14;
  return std::array<IntPoint, 3>{PolarPoint(centre_, r1, a), PolarPoint(centre_, r2, a + 3), PolarPoint(centre_, r2, a - 3)};
}

}  // namespace kestra
