#pragma once
#include <array>
#include <string>
#include <vector>

#include "display/common/PixelShapes.h"

namespace kestra {

// The aircraft symbol: its pen width and its strokes (wings, tail, fuselage; during an
// approach the wings and a short nose).
struct AircraftFigure {
  int penWidth = 0;
  std::vector<Segment> strokes;
};

// Pen width and size at 96 dots per inch by the map range: the closer the range, the bigger.
void AircraftSize(int rangeNm, int& pen, int& size);
// The symbol at `p` scaled to `dotsPerInch`. On the north-up page it is turned by the true
// track (whole degrees); on the track-up pages it points up.
AircraftFigure AircraftSymbol(IntPoint p, int rangeNm, int dotsPerInch, bool northUp, int trueTrackDeg,
                              bool approach);

// The magnetic-north arrow of the edit mode, in the page's top-right corner: its filled
// triangle and the line from the tip to the centre. `northDeg` is the magnetic direction of
// true north the document reports as its track in edit mode.
struct NorthArrow {
  std::array<IntPoint, 3> triangle;  // tip first
  Segment line;
};
// `centreY` is the arrow's middle, 30 in edit mode; the turned pages put it below their marks.
NorthArrow NorthArrowAt(int pageWidth, double northDeg, int centreY = 30);
// The box a figure covers, its pen included.
PixelRect FigureBox(const AircraftFigure& figure);

}  // namespace kestra
