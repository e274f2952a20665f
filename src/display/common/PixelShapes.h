#pragma once
#include <string>

#include "core/TrigTable.h"

namespace kestra {

// Pixel offsets with no value (a needle that is not drawn).
inline constexpr int kNoOffset = -2147483647 - 1;

struct Segment {
  IntPoint from;
  IntPoint to;
  friend constexpr bool operator==(const Segment&, const Segment&) = default;
};

// A rectangle of page pixels, right and bottom exclusive.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A length of `pixelsAt96` pixels at 96 dots per inch on a screen of `dotsPerInch`, rounded.
inline int ScaledPixels(int pixelsAt96, int dotsPerInch) { return (pixelsAt96 * dotsPerInch + 48) / 96; }

// The point at `radius` and drawing angle `angleDeg` (0 right, 90 up; page y grows downward)
// from `centre`, from the whole-degree tables, rounded half away from zero.
IntPoint PolarPoint(IntPoint centre, double radius, int angleDeg);

// centre + along·u + across·n, u the unit vector at drawing angle `angleDeg` and n the one a
// quarter turn clockwise from it (to the right of u when u points up), rounded once.
IntPoint AlongAcross(IntPoint centre, int angleDeg, double along, double across);

// "N", "E", "S", "W" at the cardinal points, else the heading in tens ("3", "12", "33").
std::string HeadingLabel(int headingDeg);

}  // namespace kestra
