#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace kestra {

// A point in 24.8 fixed point: 256 units per pixel.
struct FixedPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const FixedPoint&, const FixedPoint&) = default;
};
inline constexpr int32_t kFixedOne = 256;
inline FixedPoint FixedFromPixel(int x, int y) { return {x * kFixedOne, y * kFixedOne}; }

// The first pixel row whose centre lies at or below a fixed y (rows cover [r, r + 1)).
int32_t RowAtOrBelow(int32_t y);

// An edge of a filled shape: the indexes of its two points.
struct EdgeRef {
  uint32_t a = 0, b = 0;
};

// Where drawing may write: the pixel rectangle [x0, x1) x [y0, y1) of a bitmap of one byte
// per pixel (palette indexes).
struct RasterTarget {
  uint8_t* pixels = nullptr;
  int stride = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Fills and strokes into 8-bit bitmaps without anti-aliasing, pixel by pixel as the frame's
// base map needs them: a pixel belongs to a shape when its centre does. Every decision is made
// in integers, so a shape moved by whole pixels covers exactly the same pixels moved, and a
// shape drawn band by band gives the same pixels as drawn whole.
class IndexRaster {
 public:
  // The rings of one shape, filled even-odd (holes and islands cut each other).
  void FillRings(const RasterTarget& target, std::span<const std::span<const FixedPoint>> rings, uint8_t value);
  // The same for a shape given as its edges (those that reach the target are enough).
  void FillEdges(const RasterTarget& target, std::span<const EdgeRef> edges, const FixedPoint* points, uint8_t value);
  // A polyline `width` pixels wide with square ends and bevelled corners; width 1 steps
  // pixel by pixel along the line's longer axis.
  void Stroke(const RasterTarget& target, std::span<const FixedPoint> points, int width, uint8_t value);

 private:
  template <typename ForEachEdge>
  void Fill(const RasterTarget& target, int32_t top, int32_t bottom, ForEachEdge&& forEachEdge, uint8_t value);
  void FillConvex(const RasterTarget& target, std::span<const FixedPoint> polygon, uint8_t value);
  void ThinLine(const RasterTarget& target, FixedPoint a, FixedPoint b, uint8_t value);

  // Crossings of the rows of the shape being filled: row-major, counted first.
  std::vector<int32_t> rowStarts_;
  std::vector<int32_t> crossings_;
  std::vector<int32_t> crossingFill_;
};

}  // namespace kestra
