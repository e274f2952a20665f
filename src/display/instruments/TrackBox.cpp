/*
 * Formats the track read-out and places its box.
 */
#include "display/instruments/TrackBox.h"

#include <cstdio>

#include "core/Geodesy.h"
#include "core/Numbers.h"

namespace kestra {

std::string TrackBoxText(double track) {
  if (track == kNoAngle) return "...";
  char text[16];
  std::snprintf(text, sizeof text, "%03d", RoundHalfAway(track));
  return text;
}

// The right edge lies 4 px further out: centre 100 and half-width 20 give 80 to 124.
PixelRect TrackBoxRect(int centreX, int top, int halfWidth, int height) {
  return {centreX - halfWidth, top, centreX + halfWidth + 4, top + height};
}

}  // namespace kestra
