/*
 * Cuts a segment to a rectangle side by side, moving an outside end onto an edge it lies beyond
 * until both ends are inside or both lie beyond the same edge.
 */
#include "display/map/LineClipper.h"

namespace kestra {

int LineClipper::Code(double x, double y) const {
  int c = 0;
  if (x < left_) c |= 1;
  else if (x > right_) c |= 2;
  if (y < top_) c |= 4;
  else if (y > bottom_) c |= 8;
  return c;
}

bool LineClipper::Clip(double& x0, double& y0, double& x1, double& y1) const {
  int c0 = Code(x0, y0), c1 = Code(x1, y1);
  for (int guard = 0; guard < 8; ++guard) {
    if (!(c0 | c1)) return true;
    if (c0 & c1) return false;
    // The divisors below cannot be zero, as the ends lie on different sides of the edge. With
    // right_ 100, (0, 0)-(200, 50) is cut to (100, 25).
    int out = c0 ? c0 : c1;
    double x = 0, y = 0;
    if (out & 8) {
      x = x0 + (x1 - x0) * (bottom_ - y0) / (y1 - y0);
      y = bottom_;
    } else if (out & 4) {
      x = x0 + (x1 - x0) * (top_ - y0) / (y1 - y0);
      y = top_;
    } else if (out & 2) {
      y = y0 + (y1 - y0) * (right_ - x0) / (x1 - x0);
      x = right_;
    } else {
      y = y0 + (y1 - y0) * (left_ - x0) / (x1 - x0);
      x = left_;
    }
    if (out == c0) {
      x0 = x;
      y0 = y;
      c0 = Code(x0, y0);
    } else {
      x1 = x;
      y1 = y;
      c1 = Code(x1, y1);
    }
  }
  return !(c0 | c1);
}

}  // namespace kestra
