#pragma once

namespace kestra {

// Sine and cosine of whole degrees from a 360-entry table (any integer, wrapped into 0..359),
// for drawing rotated symbols with integer results.
double SinDeg(int degrees);
double CosDeg(int degrees);

struct IntPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const IntPoint&, const IntPoint&) = default;
};

// (x, y) turned by whole degrees, rounded half away from zero.
IntPoint RotatePoint(double x, double y, int angleDeg);

}  // namespace kestra
