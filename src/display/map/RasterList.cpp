/*
 * Records shapes and strokes as steps over shared point and ring arrays, then replays them band by
 * band. Edges of filled shapes are filed by point index into the 48-row bands they cross while
 * recording; strokes are tested against each target by their row extent when drawing. A ring joins
 * the latest step, so BeginShape comes before its AddRing calls. Drawing only reads the list and
 * the bands cover separate rows, which lets them run on several threads.
 */
#include "display/map/RasterList.h"

#include <algorithm>

#include "display/map/WorkerPool.h"

namespace kestra {

namespace {
// Rows per band: enough bands for every worker, each long enough to be worth handing out.
constexpr int kBandRows = 48;
}  // namespace

// Rounds up, so 100 rows make (100 + 47) / 48 = 3 bands, the last with 4 rows. height_ is declared
// before bands_ and is therefore set by the time it is used here.
RasterList::RasterList(int height) : height_(std::max(0, height)), bands_((height_ + kBandRows - 1) / kBandRows) {}

void RasterList::BeginShape(uint8_t value) {
  Step s;
  s.value = value;
  // ringStarts_ begins with a 0 and ends with the end of the last ring, so its size less one is
  // the index of the next ring.
  s.firstRing = static_cast<uint32_t>(ringStarts_.size() - 1);
  steps_.push_back(s);
}

void RasterList::AddPoints(std::span<const IntPoint> points, bool closed) {
  Step& s = steps_.back();
  for (const IntPoint& p : points) {
    points_.push_back(FixedFromPixel(p.x, p.y));
    s.top = std::min(s.top, p.y);
    s.bottom = std::max(s.bottom, p.y);
  }
  // A closed stroke needs its first point again to draw the last side. Filled rings pass false, as
  // FileEdges joins the last point to the first by index.
  if (closed && !points.empty()) points_.push_back(FixedFromPixel(points[0].x, points[0].y));
  ringStarts_.push_back(static_cast<uint32_t>(points_.size()));
  ++s.rings;
}

void RasterList::AddRing(std::span<const IntPoint> points) {
  if (steps_.empty() || steps_.back().stroke || points.size() < 3) return;
  const auto from = static_cast<uint32_t>(points_.size());
  AddPoints(points, false);
  FileEdges(from, static_cast<uint32_t>(points_.size()));
}

void RasterList::FileEdges(uint32_t from, uint32_t to) {
  const auto step = static_cast<uint32_t>(steps_.size() - 1);
  const auto lastBand = static_cast<int32_t>(bands_.size()) - 1;
  for (uint32_t i = from; i < to; ++i) {
    const uint32_t j = i + 1 < to ? i + 1 : from;
    const int32_t ya = points_[i].y, yb = points_[j].y;
    // A level edge crosses no row, so the fill can do without it.
    if (ya == yb) continue;
    const int32_t first = RowAtOrBelow(std::min(ya, yb)), end = RowAtOrBelow(std::max(ya, yb));
    if (end <= 0 || first >= height_ || first >= end) continue;
    // The edge covers rows [first, end): with first = 40 and end = 100 it is filed in bands 0 to
    // 99 / 48 = 2. Rows above or below the bitmap are clamped away.
    const int32_t b0 = std::max(0, first) / kBandRows, b1 = std::min(lastBand, (end - 1) / kBandRows);
    for (int32_t b = b0; b <= b1; ++b) {
      Band& band = bands_[static_cast<size_t>(b)];
      // Rings of one shape share a run, so even-odd filling sees outline and holes together. Runs
      // come out in rising step order, which DrawBand relies on.
      if (band.runs.empty() || band.runs.back().step != step)
        band.runs.push_back({step, static_cast<uint32_t>(band.edges.size())});
      band.edges.push_back({i, j});
    }
  }
}

void RasterList::Append(const RasterList& other) {
  // Indexes in `other` count from its own arrays, so the bases are read before anything grows
  // here. Its leading ring start is skipped below, because the last entry here already marks that
  // position.
  const auto pointBase = static_cast<uint32_t>(points_.size());
  const auto stepBase = static_cast<uint32_t>(steps_.size());
  const auto ringBase = static_cast<uint32_t>(ringStarts_.size() - 1);
  points_.insert(points_.end(), other.points_.begin(), other.points_.end());
  for (size_t i = 1; i < other.ringStarts_.size(); ++i) ringStarts_.push_back(other.ringStarts_[i] + pointBase);
  for (Step s : other.steps_) {
    s.firstRing += ringBase;
    steps_.push_back(s);
  }
  for (size_t b = 0; b < bands_.size() && b < other.bands_.size(); ++b) {
    Band& band = bands_[b];
    const Band& more = other.bands_[b];
    const auto edgeBase = static_cast<uint32_t>(band.edges.size());
    for (const EdgeRef& e : more.edges) band.edges.push_back({e.a + pointBase, e.b + pointBase});
    for (const Run& r : more.runs) band.runs.push_back({r.step + stepBase, r.start + edgeBase});
  }
}

void RasterList::AddStroke(std::span<const IntPoint> points, int width, uint8_t value, bool closed) {
  if (points.empty()) return;
  Step s;
  s.stroke = true;
  s.value = value;
  s.width = std::max(1, width);
  s.firstRing = static_cast<uint32_t>(ringStarts_.size() - 1);
  steps_.push_back(s);
  // AddPoints updates the extent in the stored step and not in the local copy, so the widening is
  // done on steps_.back() too.
  AddPoints(points, closed);
  // The pen reaches half its width (and its square ends as far again) beyond the points.
  steps_.back().top -= s.width;
  steps_.back().bottom += s.width;
}

void RasterList::DrawBand(IndexRaster& raster, const RasterTarget& target, const Band& band) const {
  size_t run = 0;
  for (uint32_t i = 0; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    if (s.stroke) {
      // Leaves one row of slack at either end of the target before a stroke is skipped.
      if (s.bottom < target.y0 - 1 || s.top > target.y1) continue;
      const uint32_t from = ringStarts_[s.firstRing], to = ringStarts_[s.firstRing + 1];
      raster.Stroke(target, std::span<const FixedPoint>(points_.data() + from, to - from), s.width, s.value);
      continue;
    }
    // One cursor is enough because runs follow step order; a shape without edges in this band has
    // no run and is passed over.
    if (run >= band.runs.size() || band.runs[run].step != i) continue;
    const uint32_t start = band.runs[run].start;
    const uint32_t stop = run + 1 < band.runs.size() ? band.runs[run + 1].start : static_cast<uint32_t>(band.edges.size());
    ++run;
    raster.FillEdges(target, std::span<const EdgeRef>(band.edges.data() + start, stop - start), points_.data(), s.value);
  }
}

void RasterList::Draw(uint8_t* pixels, int stride, int x0, int y0, int x1, int y1, WorkerPool* pool) const {
  y0 = std::max(0, y0);
  y1 = std::min(y1, height_);
  if (x0 >= x1 || y0 >= y1 || steps_.empty()) return;
  // Bands keep the rows they were filed by; a target that starts mid-band clips the first.
  const int firstBand = y0 / kBandRows;
  // Rows 50 to 99 give firstBand = 1 and 2 bands: the first drawn from row 50, the second from row
  // 96.
  const int bands = (y1 - 1) / kBandRows - firstBand + 1;
  auto band = [&](int i) {
    IndexRaster raster;
    const int b = firstBand + i;
    const int top = std::max(y0, b * kBandRows);
    DrawBand(raster, RasterTarget{pixels, stride, x0, top, x1, std::min(y1, (b + 1) * kBandRows)},
             bands_[static_cast<size_t>(b)]);
  };
  if (pool) {
    pool->Run(bands, band);
  } else {
    for (int i = 0; i < bands; ++i) band(i);
  }
}

}  // namespace kestra
