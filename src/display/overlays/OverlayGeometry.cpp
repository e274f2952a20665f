#include "display/overlays/OverlayGeometry.h"

#include <cmath>

#include "core/Numbers.h"
#include "core/TrigTable.h"

namespace kestra {

namespace {

IntPoint Plus(IntPoint a, IntPoint b) { return {a.x + b.x, a.y + b.y}; }
IntPoint Minus(IntPoint a, IntPoint b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

void AircraftSize(int rangeNm, int& pen, int& size) {
  switch (rangeNm) {
    case 1: pen = 7; size = 16; break;
    case 4: pen = 6; size = 16; break;
    case 8: pen = 5; size = 14; break;
    case 15: pen = 4; size = 12; break;
    default: pen = 3; size = 10; break;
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
  if (northUp) {
    auto r = [trueTrackDeg](int x, int y) { return RotatePoint(x, y, trueTrackDeg); };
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

NorthArrow NorthArrowAt(int pageWidth, double northDeg) {
  const IntPoint c{pageWidth - 30, 30};
  int t = RoundHalfAway(northDeg) % 360;
  if (t > 180) t -= 360;
  if (t < -180) t += 360;
  const int a = 90 + t;
  auto at = [c](double r, int angle, IntPoint offset = {}) {
    return IntPoint{c.x + RoundHalfAway(r * CosDeg(angle)) + offset.x, c.y - RoundHalfAway(r * SinDeg(angle)) + offset.y};
  };
  const IntPoint side{RoundHalfAway(5 * CosDeg(t)), -RoundHalfAway(5 * SinDeg(t))};
  NorthArrow arrow;
  const IntPoint tip = at(25, a);
  arrow.triangle = {tip, at(10, a, side), at(10, a, {-side.x, -side.y})};
  arrow.line = {tip, c};
  return arrow;
}


}  // namespace kestra
