#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "display/common/PixelShapes.h"
#include "display/instruments/TrackBox.h"

namespace kestra {

// The EFIS page's heading-up arc: 91 points from drawing angle 45 to 135 around the aircraft,
// which sits low on the page, the arc's top a small gap below the page's top edge.
class EfisArc {
 public:
  static constexpr int kFirstAngle = 45;
  static constexpr int kLastAngle = 135;

  struct Tick {
    Segment line;  // from the arc inward
    int value = 0;  // heading in degrees, possibly above 360
    int angleDeg = 0;
    std::string label;  // at multiples of 30, else empty
  };

  // The gap between the page's top and the arc: 15 px at 96 dots per inch.
  static int TopGap(int dotsPerInch) { return TrackBoxGap(dotsPerInch); }

  // For a page of width w and height h with the aircraft at (cx, cy).
  void Layout(int width, int height, IntPoint centre, int dotsPerInch);

  IntPoint Centre() const { return centre_; }
  int Radius() const { return radius_; }
  int Gap() const { return gap_; }
  const std::array<IntPoint, 91>& Points() const { return points_; }

  // The ticks every 5 degrees from 40 left to 40 right of the track (kNoAngle is drawn as
  // the sentinel's own value, like a track of 280).
  std::vector<Tick> Ticks(double track) const;
  // Where a label box of the given size stands under its tick.
  static PixelRect LabelBox(const Tick& tick, int boxWidth, int boxHeight);

  // The bearing pointer inside the arc, tip first; none without a track or bearing, or when
  // the bearing lies outside the arc's 90 degrees.
  std::optional<std::array<IntPoint, 3>> BearingPointer(double track, double bearing) const;

 private:
  int width_ = 0;
  int height_ = 0;
  IntPoint centre_;
  int radius_ = 0;
  int gap_ = 0;
  std::array<IntPoint, 91> points_{};
};

}  // namespace kestra
