#pragma once
#include <string>

#include "display/common/PixelShapes.h"

namespace kestra {

// The track box: "%03d" of the rounded track ("360" for 359.6), "..." unknown; centred on
// `centreX` at `top`, for a half-width and height measured from "888" in the track font.
std::string TrackBoxText(double track);
PixelRect TrackBoxRect(int centreX, int top, int halfWidth, int height);
// The gap between the page's top and the EFIS arc, where the track box stands also during the
// approach: 15 px at 96 dots per inch.
inline int TrackBoxGap(int dotsPerInch) { return ScaledPixels(15, dotsPerInch); }
// The half-width and height of the track box from the extent of "888" in its font.
inline int TrackBoxHalfWidth(int textWidth888) { return textWidth888 / 2 + 1; }
inline int TrackBoxHeight(int textHeight888) { return textHeight888 - 4; }

}  // namespace kestra
