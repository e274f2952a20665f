#pragma once

namespace kestra {

// Clips line segments to a rectangle (Cohen-Sutherland), so that polylines reaching far off
// the page are drawn only where they can be seen and never overflow the drawing's
// coordinates.
class LineClipper {
 public:
  LineClipper(double left, double top, double right, double bottom)
      : left_(left), top_(top), right_(right), bottom_(bottom) {}
  // Shortens the segment to its part inside; false when none of it is inside.
  bool Clip(double& x0, double& y0, double& x1, double& y1) const;

 private:
  int Code(double x, double y) const;
  double left_, top_, right_, bottom_;
};

}  // namespace kestra
