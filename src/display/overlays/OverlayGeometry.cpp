/*
 * Computes the strokes of the aircraft symbol and the north arrow in page pixels, leaving the
 * painting to others. AircraftSymbol takes its base size from AircraftSize and scales it to the
 * display; FigureBox then gives the area the finished symbol occupies. Page y grows downward, so
 * "up" is a smaller y throughout.
 */
#include "display/overlays/OverlayGeometry.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/TrigTable.h"

namespace kestra {

namespace {

IntPoint Plus(IntPoint a, IntPoint b) { return {a.x + b.x, a.y + b.y}; }
IntPoint Minus(IntPoint a, IntPoint b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

void AircraftSize(int rangeNm, int& pen, int& size) {
  // Large enough to be found at a glance on any map: about 40 pixels across at 96 dots per
  // inch, more at the close ranges; the painter rings it in a contrasting colour.
  switch (rangeNm) {
    case 1: pen = 8; size = 24; break;
    case 4: pen = 7; size = 22; break;
    case 8: pen = 6; size = 20; break;
    case 15: pen = 5; size = 18; break;
    // Ranges are matched exactly, so any other value, such as 2, gets the smallest symbol.
    default: pen = 5; size = 16; break;
  }
}

AircraftFigure AircraftSymbol(IntPoint p, int rangeNm, int dotsPerInch, bool northUp, int trueTrackDeg,
                              bool approach) {
  int pen = 0;
  int size = 0;
  AircraftSize(rangeNm, pen, size);
  AircraftFigure figure;
  figure.penWidth = ScaledPixels(pen, dotsPerInch);
  const int s = ScaledPixels(size, dotsPerInch);
  const int h = s / 2;
  const int f = s + h;
  // This branch draws the full symbol and ignores `approach`; a caller wanting the short-nosed
  // figure must pass northUp as false.
  if (northUp) {
    auto r = [trueTrackDeg](int x, int y) { return RotatePoint(x, y, trueTrackDeg); };
    // The second wing tip mirrors the first through p, so rounding in the rotation cannot make the
    // wings uneven.
    figure.strokes = {{Plus(p, r(-s, 0)), Minus(p, r(-s, 0))},
                      {Plus(p, r(-h, f)), Plus(p, r(h, f))},
                      {Plus(p, r(0, -f / 2)), Plus(p, r(0, f))}};
    return figure;
  }
  figure.strokes.push_back({{p.x - s, p.y}, {p.x + s, p.y}});
  if (approach) {
    figure.strokes.push_back({{p.x, p.y - h}, p});
  } else {
    figure.strokes.push_back({{p.x - h, p.y + f}, {p.x + h, p.y + f}});
    figure.strokes.push_back({{p.x, p.y - f / 2}, {p.x, p.y + f}});
  }
  return figure;
}

NorthArrow NorthArrowAt(int pageWidth, double northDeg, int centreY) {
  const IntPoint c{pageWidth - 30, centreY};
  int t = RoundHalfAway(northDeg) % 360;
  if (t > 180) t -= 360;
  if (t < -180) t += 360;
  // Angles run counterclockwise from the right, so 90 is straight up. For northDeg 350, t is -10
  // and a is 80: the tip lies 4 px right of and 25 px above the centre.
  const int a = 90 + t;
  auto at = [c](double r, int angle, IntPoint offset = {}) {
    return IntPoint{c.x + RoundHalfAway(r * CosDeg(angle)) + offset.x, c.y - RoundHalfAway(r * SinDeg(angle)) + offset.y};
  };
  // Half the head's base, at right angles to the shaft; with t 0 the corners are 5 px either side,
  // 10 px above the centre.
  const IntPoint side{RoundHalfAway(5 * CosDeg(t)), -RoundHalfAway(5 * SinDeg(t))};
  NorthArrow arrow;
  const IntPoint tip = at(25, a);
  arrow.triangle = {tip, at(10, a, side), at(10, a, {-side.x, -side.y})};
  arrow.line = {tip, c};
  return arrow;
}


PixelRect FigureBox(const AircraftFigure& figure) {
  if (figure.strokes.empty()) return {};
  PixelRect r{figure.strokes[0].from.x, figure.strokes[0].from.y, figure.strokes[0].from.x, figure.strokes[0].from.y};
  for (const Segment& s : figure.strokes) {
    for (IntPoint p : {s.from, s.to}) {
      r.left = std::min(r.left, p.x);
      r.top = std::min(r.top, p.y);
      r.right = std::max(r.right, p.x);
      r.bottom = std::max(r.bottom, p.y);
    }
  }
  // The painter's ring is 4 px wider than the pen and has square caps. For pen 5 it reaches 4.5 px
  // to each side and about 6.4 px at a turned corner, within the pad of 8. The extra 1 makes right
  // and bottom exclusive.
  const int pad = figure.penWidth + 3;
  return {r.left - pad, r.top - pad, r.right + pad + 1, r.bottom + pad + 1};
}

}  // namespace kestra
