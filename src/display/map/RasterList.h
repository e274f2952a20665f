#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/TrigTable.h"
#include "display/map/IndexRaster.h"

namespace kestra {

class WorkerPool;

// The drawing of one base-map bitmap as steps in the order they were given (filled shapes of
// one or more rings, strokes), drawn afterwards in bands of rows that the worker pool shares
// out. Every band draws every step that reaches it in the same order, so the bitmap is the
// same as drawn step by step on one thread.
class RasterList {
 public:
  // For a bitmap `height` rows high.
  explicit RasterList(int height = 0);

  // A filled shape (even-odd): the rings added until the next step belong to it.
  void BeginShape(uint8_t value);
  void AddRing(std::span<const IntPoint> points);
  void AddStroke(std::span<const IntPoint> points, int width, uint8_t value, bool closed = false);
  // The steps of `other` (a list for a bitmap of the same height), after these.
  void Append(const RasterList& other);
  bool Empty() const { return steps_.empty(); }
  size_t Steps() const { return steps_.size(); }

  // Draws every step into the pixels [x0, x1) x [y0, y1) of a bitmap (one byte per pixel);
  // on the pool's threads when one is given.
  void Draw(uint8_t* pixels, int stride, int x0, int y0, int x1, int y1, WorkerPool* pool) const;

 private:
  // The edges of filled shapes are sorted into the bands they reach as they come, so a band
  // looks only at its own: runs of edges, each of one step.
  struct Run {
    uint32_t step = 0;
    uint32_t start = 0;  // first edge of the run in the band's list
  };
  struct Band {
    std::vector<EdgeRef> edges;
    std::vector<Run> runs;
  };
  struct Step {
    bool stroke = false;
    uint8_t value = 0;
    int width = 0;
    uint32_t firstRing = 0, rings = 0;
    int32_t top = INT32_MAX, bottom = INT32_MIN;  // rows reached, both included
  };
  void AddPoints(std::span<const IntPoint> points, bool closed);
  void DrawBand(IndexRaster& raster, const RasterTarget& target, const Band& band) const;
  void FileEdges(uint32_t from, uint32_t to);

  int height_ = 0;
  std::vector<Band> bands_;
  std::vector<Step> steps_;
  std::vector<uint32_t> ringStarts_{0};  // ring i: points [ringStarts_[i], ringStarts_[i + 1])
  std::vector<FixedPoint> points_;
};

}  // namespace kestra
