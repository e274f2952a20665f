#pragma once
#include <string>
#include <vector>

#include "display/common/CrossTrackText.h"

namespace kestra {

// What the "Vanta" page draws over the attitude instrument: the cross-track scale along the
// bottom with its needle and text, and the RESET button in the bottom-left corner. Plain
// geometry in page pixels, so it can be checked without drawing.
struct AttitudeOverlay {
  struct Line {
    int x1, y1, x2, y2;
    int width;
  };
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  };

  bool hasCrossTrack = false;  // the scale, needle and text are drawn only with one
  double fullScaleNm = 3;      // 1 nm while approach guidance is active
  int scaleY = 0;
  Line needle{};               // yellow, square ends
  std::vector<Line> scale;     // the bar first, then the ticks
  GlyphText text;              // centred on the page's middle, its top at textTop
  int textTop = 0;
  Box resetArea;               // where the RESET button goes; a click inside resets the module
};

// `crossTrackNm` positive when the aircraft is left of the course, kNoDistance for none;
// `fontHeight` the normal font's line height; `buttonWidth` x `buttonHeight` the RESET button;
// `unit` that of the text.
AttitudeOverlay LayoutAttitudeOverlay(int width, int height, int fontHeight, double crossTrackNm, bool approach,
                                      int buttonWidth, int buttonHeight, DistanceUnit unit);

// The cross-track the page shows. Without approach guidance the navigation's own; with it,
// the approach display's value in whole feet (none without a course deviation), in nm.
double AttitudeCrossTrackNm(bool approach, double signedCrossTrackNm, double courseDeviationDeg);

}  // namespace kestra
