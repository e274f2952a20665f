#include "display/map/IndexRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kestra {

namespace {

int64_t FloorDiv(int64_t n, int64_t d) {
  int64_t q = n / d;
  return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// Walks the columns where an edge crosses the centres of its rows: the first column whose
// centre lies at or right of the crossing, stepped row by row in exact integers.
class EdgeWalk {
 public:
  // The edge from a to b (a above b), starting at `row`.
  EdgeWalk(FixedPoint a, FixedPoint b, int32_t row) {
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    denominator_ = kFixedOne * dy;
    const int64_t n = (int64_t(a.x) - kFixedOne / 2) * dy + (int64_t(kFixedOne) * row + kFixedOne / 2 - a.y) * dx;
    column_ = CeilDiv(n, denominator_);
    remainder_ = column_ * denominator_ - n;
    const int64_t step = kFixedOne * dx;
    stepColumns_ = FloorDiv(step, denominator_);
    stepRemainder_ = step - stepColumns_ * denominator_;
  }
  int64_t Column() const { return column_; }
  void Next() {
    column_ += stepColumns_;
    const int64_t over = stepRemainder_ - remainder_;
    if (over > 0) {
      ++column_;
      remainder_ = denominator_ - over;
    } else {
      remainder_ = -over;
    }
  }

 private:
  int64_t denominator_ = 1, column_ = 0, remainder_ = 0, stepColumns_ = 0, stepRemainder_ = 0;
};

void FillSpan(const RasterTarget& t, int32_t row, int64_t from, int64_t to, uint8_t value) {
  from = std::max<int64_t>(from, t.x0);
  to = std::min<int64_t>(to, t.x1);
  if (from < to) std::memset(t.pixels + int64_t(row) * t.stride + from, value, static_cast<size_t>(to - from));
}

}  // namespace

int32_t RowAtOrBelow(int32_t y) { return static_cast<int32_t>(CeilDiv(int64_t(y) - kFixedOne / 2, kFixedOne)); }

void IndexRaster::FillRings(const RasterTarget& t, std::span<const std::span<const FixedPoint>> rings, uint8_t value) {
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  for (const auto& ring : rings) {
    for (const FixedPoint& p : ring) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  Fill(t, top, bottom,
       [&](auto&& use) {
         for (const auto& ring : rings) {
           const size_t n = ring.size();
           for (size_t i = 0; i < n; ++i) use(ring[i], ring[(i + 1) % n]);
         }
       },
       value);
}

void IndexRaster::FillEdges(const RasterTarget& t, std::span<const EdgeRef> edges, const FixedPoint* points,
                            uint8_t value) {
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  for (const EdgeRef& e : edges) {
    top = std::min({top, points[e.a].y, points[e.b].y});
    bottom = std::max({bottom, points[e.a].y, points[e.b].y});
  }
  Fill(t, top, bottom,
       [&](auto&& use) {
         for (const EdgeRef& e : edges) use(points[e.a], points[e.b]);
       },
       value);
}

template <typename ForEachEdge>
void IndexRaster::Fill(const RasterTarget& t, int32_t top, int32_t bottom, ForEachEdge&& forEachPair, uint8_t value) {
  if (t.x0 >= t.x1 || t.y0 >= t.y1 || top > bottom) return;
  // The rows the shape covers inside the target.
  const int32_t first = std::max(RowAtOrBelow(top), t.y0), end = std::min(RowAtOrBelow(bottom), t.y1);
  if (first >= end) return;
  const size_t rows = static_cast<size_t>(end - first);
  rowStarts_.assign(rows + 1, 0);
  // Each edge crosses the centres of rows [RowAtOrBelow(upper y), RowAtOrBelow(lower y)).
  auto forEachEdge = [&](auto&& use) {
    forEachPair([&](FixedPoint a, FixedPoint b) {
      if (a.y == b.y) return;
      if (a.y > b.y) std::swap(a, b);
      const int32_t from = std::max(RowAtOrBelow(a.y), first), to = std::min(RowAtOrBelow(b.y), end);
      if (from < to) use(a, b, from, to);
    });
  };
  forEachEdge([&](FixedPoint, FixedPoint, int32_t from, int32_t to) {
    for (int32_t r = from; r < to; ++r) ++rowStarts_[static_cast<size_t>(r - first) + 1];
  });
  for (size_t i = 1; i <= rows; ++i) rowStarts_[i] += rowStarts_[i - 1];
  crossings_.resize(static_cast<size_t>(rowStarts_[rows]));
  std::vector<int32_t>& fill = crossingFill_;
  fill.assign(rowStarts_.begin(), rowStarts_.end() - 1);
  forEachEdge([&](FixedPoint a, FixedPoint b, int32_t from, int32_t to) {
    EdgeWalk walk(a, b, from);
    for (int32_t r = from; r < to; ++r, walk.Next()) {
      const int64_t c = std::clamp<int64_t>(walk.Column(), INT32_MIN / 2, INT32_MAX / 2);
      crossings_[static_cast<size_t>(fill[static_cast<size_t>(r - first)]++)] = static_cast<int32_t>(c);
    }
  });
  for (size_t i = 0; i < rows; ++i) {
    int32_t* begin = crossings_.data() + rowStarts_[i];
    int32_t* stop = crossings_.data() + rowStarts_[i + 1];
    if (stop - begin < 2) continue;
    if (stop - begin == 2) {
      if (begin[0] > begin[1]) std::swap(begin[0], begin[1]);
    } else {
      std::sort(begin, stop);
    }
    const int32_t row = first + static_cast<int32_t>(i);
    for (int32_t* c = begin; c + 1 < stop; c += 2) FillSpan(t, row, c[0], c[1], value);
  }
}

void IndexRaster::FillConvex(const RasterTarget& t, std::span<const FixedPoint> polygon, uint8_t value) {
  const std::span<const FixedPoint> one[] = {polygon};
  FillRings(t, one, value);
}

void IndexRaster::ThinLine(const RasterTarget& t, FixedPoint fa, FixedPoint fb, uint8_t value) {
  auto pixel = [](int32_t v) { return static_cast<int32_t>(FloorDiv(int64_t(v) + kFixedOne / 2, kFixedOne)); };
  int64_t x0 = pixel(fa.x), y0 = pixel(fa.y), x1 = pixel(fb.x), y1 = pixel(fb.y);
  auto plot = [&](int64_t x, int64_t y) {
    if (x >= t.x0 && x < t.x1 && y >= t.y0 && y < t.y1) t.pixels[y * t.stride + x] = value;
  };
  const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
  // Walk the longer axis; the other coordinate is the rounded line at each step.
  if (!xMajor) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int64_t dx = x1 - x0, dy = y1 - y0;
  // The steps whose pixels may fall inside the target.
  int64_t from = x0, to = x1;
  const int64_t majorLo = xMajor ? t.x0 : t.y0, majorHi = xMajor ? t.x1 : t.y1;
  const int64_t minorLo = xMajor ? t.y0 : t.x0, minorHi = xMajor ? t.y1 : t.x1;
  from = std::max(from, majorLo);
  to = std::min(to, majorHi - 1);
  if (dx > 0 && dy != 0) {
    // Where the minor coordinate enters and leaves [minorLo, minorHi), with a step to spare.
    double a = x0 + (double(minorLo) - 1 - y0) * dx / dy, b = x0 + (double(minorHi) + 1 - y0) * dx / dy;
    if (a > b) std::swap(a, b);
    from = std::max<int64_t>(from, static_cast<int64_t>(std::floor(std::max(a, double(INT32_MIN)))));
    to = std::min<int64_t>(to, static_cast<int64_t>(std::ceil(std::min(b, double(INT32_MAX)))));
  }
  for (int64_t s = from; s <= to; ++s) {
    const int64_t m = dx == 0 ? y0 : y0 + FloorDiv(2 * (s - x0) * dy + dx, 2 * dx);
    if (m < minorLo || m >= minorHi) continue;
    if (xMajor) plot(s, m); else plot(m, s);
  }
}

void IndexRaster::Stroke(const RasterTarget& t, std::span<const FixedPoint> points, int width, uint8_t value) {
  const size_t n = points.size();
  if (n == 0 || t.x0 >= t.x1 || t.y0 >= t.y1) return;
  if (width <= 1) {
    if (n == 1) ThinLine(t, points[0], points[0], value);
    for (size_t i = 1; i < n; ++i) ThinLine(t, points[i - 1], points[i], value);
    return;
  }
  const double half = width * (kFixedOne / 2.0);
  struct Offsets {
    int32_t nx, ny, ex, ey;  // half the width across and along the segment
  };
  auto offsets = [&](FixedPoint a, FixedPoint b, Offsets& o) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, length = std::hypot(dx, dy);
    if (length == 0) return false;
    o = {static_cast<int32_t>(std::lround(-dy / length * half)), static_cast<int32_t>(std::lround(dx / length * half)),
         static_cast<int32_t>(std::lround(dx / length * half)), static_cast<int32_t>(std::lround(dy / length * half))};
    return true;
  };
  // Segments of no length are passed over; the previous segment's offsets make the corners.
  // The segment before (its start point's index), for the corner at its end; a segment that
  // stays clear of the target's rows is passed over without its offsets being worked out.
  bool havePrevious = false;
  size_t previousStart = 0;
  size_t last = n - 1;
  while (last > 0 && points[last] == points[last - 1]) --last;
  const int32_t reach = width * kFixedOne;
  for (size_t i = 1; i <= last; ++i) {
    FixedPoint a = points[i - 1], b = points[i];
    if (a == b) continue;
    const bool first = !havePrevious;
    const size_t before = previousStart;
    havePrevious = true;
    previousStart = i - 1;
    if (std::max(a.y, b.y) + reach < t.y0 * kFixedOne || std::min(a.y, b.y) - reach > t.y1 * kFixedOne) continue;
    Offsets o{};
    offsets(a, b, o);
    if (first) a = {a.x - o.ex, a.y - o.ey};      // square start
    if (i == last) b = {b.x + o.ex, b.y + o.ey};  // square end
    const FixedPoint quad[4] = {{a.x + o.nx, a.y + o.ny}, {b.x + o.nx, b.y + o.ny}, {b.x - o.nx, b.y - o.ny},
                                {a.x - o.nx, a.y - o.ny}};
    FillConvex(t, quad, value);
    if (!first) {
      // The corner: both bevels, the outer one closing the gap between the segments.
      Offsets previous{};
      offsets(points[before], points[i - 1], previous);
      const FixedPoint p = points[i - 1];
      const FixedPoint outer[3] = {p, {p.x + previous.nx, p.y + previous.ny}, {p.x + o.nx, p.y + o.ny}};
      const FixedPoint inner[3] = {p, {p.x - previous.nx, p.y - previous.ny}, {p.x - o.nx, p.y - o.ny}};
      FillConvex(t, outer, value);
      FillConvex(t, inner, value);
    }
  }
  if (!havePrevious) {
    // A single point: the square of the pen.
    const FixedPoint p = points[0];
    const int32_t h = static_cast<int32_t>(std::lround(half));
    const FixedPoint square[4] = {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}};
    FillConvex(t, square, value);
  }
}

}  // namespace kestra
