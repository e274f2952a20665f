/*
 * Computes the cross-track scale that lies over the attitude page, as lines and text for a painter
 * to draw. The distance is first brought to the form the approach display uses, then laid out.
 * Full scale is 1 NM on an approach and 3 NM otherwise, and covers a quarter of the page width to
 * either side.
 */
#include "display/pages/attitude/AttitudeOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/Geodesy.h"
#include "core/Numbers.h"
#include "display/instruments/GuidanceValues.h"

namespace kestra {

namespace {

// The approach display's whole feet back to miles, with the factor it rounded them by.
constexpr double kCrossTrackFeetPerNm = 6076.115;

}  // namespace

double AttitudeCrossTrackNm(bool approach, double xtk, double courseDeviationDeg) {
  if (xtk == kNoDistance) return kNoDistance;
  if (!approach) return xtk;
  ApproachInputs in;
  in.courseDeviationDeg = courseDeviationDeg;
  in.signedCrossTrackNm = xtk;
  const int feet = ApproachValues(in).crossTrackFt;
  // The missing-value marker in feet has to become the one in miles; divided, it would pass for a
  // real distance.
  return feet == kNoAltitude ? kNoDistance : feet / kCrossTrackFeetPerNm;
}

AttitudeOverlay LayoutAttitudeOverlay(int w, int h, int fontHeight, double x, bool approach, int buttonWidth,
                                      int buttonHeight, DistanceUnit unit) {
  AttitudeOverlay o;
  o.resetArea = {0, h - buttonHeight, buttonWidth, buttonHeight};
  o.fullScaleNm = approach ? 1 : 3;
  // The reset area and full scale are already set, so they hold even without a cross-track
  // distance.
  if (x == kNoDistance || !std::isfinite(x)) return o;
  const int full = approach ? 1 : 3;
  const double f = full;
  const int middle = w / 2;
  const int quarter = w / 4;
  const int ys = h - fontHeight - 10;
  o.hasCrossTrack = true;
  o.scaleY = ys;

  // Only the needle is clamped; the text below shows the true value. On a width of 480 with full
  // scale 3, 1.5 NM puts the needle at 300, and 5 NM stops it at 360.
  const double clamped = std::clamp(x, -f, f);
  const int nx = middle + static_cast<int>(RoundHalfAway(clamped / f * quarter));
  o.needle = {nx, ys - 15, nx, ys + 15, 5};

  o.scale.push_back({middle - quarter, ys, middle + quarter, ys, 3});
  // Steps of half a mile: odd ones get short marks, whole miles long ones, the middle a double
  // line. Truncating towards zero keeps left and right symmetrical.
  for (int i = -2 * full; i <= 2 * full; ++i) {
    const int xi = middle + static_cast<int>(std::trunc(static_cast<double>(i) / (2 * f) * quarter));
    if (i % 2 != 0) {
      o.scale.push_back({xi, ys - 5, xi, ys + 5, 2});
    } else if (i == 0) {
      o.scale.push_back({xi - 1, ys - 10, xi - 1, ys + 10, 3});
      o.scale.push_back({xi + 1, ys - 10, xi + 1, ys + 10, 3});
    } else {
      o.scale.push_back({xi, ys - 10, xi, ys + 10, 3});
    }
  }
  o.text = SplitGlyph(CrossTrackText(x, unit));
  o.textTop = ys + fontHeight / 2;
  return o;
}

}  // namespace kestra
