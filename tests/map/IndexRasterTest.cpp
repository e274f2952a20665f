#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "display/map/IndexRaster.h"
#include "display/map/RasterList.h"
#include "display/map/WorkerPool.h"

namespace kestra {
namespace {

struct Bitmap {
  int width, height;
  std::vector<uint8_t> pixels;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  RasterTarget Target() { return {pixels.data(), width, 0, 0, width, height}; }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int Count(uint8_t v) const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), v)); }
};

std::vector<FixedPoint> Pixels(std::initializer_list<IntPoint> points) {
  std::vector<FixedPoint> out;
  for (IntPoint p : points) out.push_back(FixedFromPixel(p.x, p.y));
  return out;
}

TEST(IndexRaster, APixelBelongsToAShapeWhenItsCentreDoes) {
  Bitmap b(10, 10);
  IndexRaster raster;
  auto box = Pixels({{1, 2}, {5, 2}, {5, 5}, {1, 5}});
  const std::span<const FixedPoint> rings[] = {box};
  raster.FillRings(b.Target(), rings, 7);
  EXPECT_EQ(b.Count(7), 4 * 3);
  EXPECT_EQ(b.At(1, 2), 7);
  EXPECT_EQ(b.At(4, 4), 7);
  EXPECT_EQ(b.At(5, 4), 0);
  EXPECT_EQ(b.At(4, 5), 0);
  // Half a pixel to the right: the centres of column 1 now lie on the left edge (inside),
  // those of column 5 on the right edge (outside).
  Bitmap c(10, 10);
  std::vector<FixedPoint> shifted = {{1 * 256 + 128, 512}, {5 * 256 + 128, 512}, {5 * 256 + 128, 1280}, {384, 1280}};
  const std::span<const FixedPoint> one[] = {shifted};
  raster.FillRings(c.Target(), one, 7);
  EXPECT_EQ(c.At(1, 3), 7);
  EXPECT_EQ(c.At(5, 3), 0);
}

TEST(IndexRaster, HolesAndIslandsCutEachOther) {
  Bitmap b(20, 20);
  IndexRaster raster;
  auto outer = Pixels({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  auto hole = Pixels({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  auto island = Pixels({{8, 8}, {12, 8}, {12, 12}, {8, 12}});
  const std::span<const FixedPoint> rings[] = {outer, hole, island};
  raster.FillRings(b.Target(), rings, 3);
  EXPECT_EQ(b.At(2, 2), 3);
  EXPECT_EQ(b.At(6, 6), 0);   // the hole
  EXPECT_EQ(b.At(10, 10), 3);  // the island in it
  EXPECT_EQ(b.Count(3), 400 - 100 + 16);
}

TEST(IndexRaster, StrokesHaveSquareEndsAndTheirWidth) {
  struct Case {
    int width;
    int rows;  // rows the horizontal line covers
  };
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, 5}}) {
    Bitmap b(40, 20);
    IndexRaster raster;
    auto line = Pixels({{10, 10}, {30, 10}});
    raster.Stroke(b.Target(), line, c.width, 9);
    int rows = 0;
    for (int y = 0; y < 20; ++y) rows += b.At(20, y) == 9;
    EXPECT_EQ(rows, c.rows) << c.width;
    // The square end reaches half the width beyond the last point.
    const int beyond = c.width == 1 ? 0 : c.width / 2;
    EXPECT_EQ(b.At(30 + beyond - (c.width == 1 ? 0 : 1), 10), 9) << c.width;
    EXPECT_EQ(b.At(31 + beyond, 10), 0) << c.width;
  }
  // A thin diagonal takes one pixel per column and touches both ends.
  Bitmap d(20, 20);
  IndexRaster raster;
  auto diagonal = Pixels({{2, 3}, {17, 9}});
  raster.Stroke(d.Target(), diagonal, 1, 4);
  EXPECT_EQ(d.Count(4), 16);
  EXPECT_EQ(d.At(2, 3), 4);
  EXPECT_EQ(d.At(17, 9), 4);
}

TEST(IndexRaster, CornersOfThickStrokesAreClosed) {
  Bitmap b(40, 40);
  IndexRaster raster;
  auto corner = Pixels({{5, 30}, {20, 30}, {20, 5}});
  raster.Stroke(b.Target(), corner, 5, 1);
  // The outer corner of the turn is closed by the bevel (this pixel lies beyond both segments)
  // and cut off diagonally; the inside of the turn stays clear.
  EXPECT_EQ(b.At(20, 31), 1);
  EXPECT_EQ(b.At(21, 31), 0);
  EXPECT_EQ(b.At(17, 27), 1);
  EXPECT_EQ(b.At(15, 20), 0);
}

// A busy drawing: random rings with holes, strokes of every width, everywhere and beyond.
RasterList Busy(int height, int dx, int dy) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-40, 340), radius(3, 90), count(3, 40), width(1, 5);
  RasterList list(height);
  for (int i = 0; i < 120; ++i) {
    const int cx = coord(rng), cy = coord(rng);
    if (i % 3 == 2) {
      std::vector<IntPoint> line;
      for (int k = count(rng); k > 0; --k) line.push_back({coord(rng) + dx, coord(rng) + dy});
      list.AddStroke(line, width(rng), static_cast<uint8_t>(i), i % 2 == 0);
      continue;
    }
    list.BeginShape(static_cast<uint8_t>(i));
    for (int ring = 0; ring < 2; ++ring) {
      std::vector<IntPoint> points;
      const int n = count(rng), r = radius(rng) / (ring + 1);
      for (int k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * k / n;
        points.push_back({cx + dx + static_cast<int>(r * std::cos(a) * (0.6 + 0.4 * ((k * 7) % 5) / 4.0)),
                          cy + dy + static_cast<int>(r * std::sin(a))});
      }
      list.AddRing(points);
    }
  }
  return list;
}

TEST(RasterList, BandsOnThePoolDrawWhatOneThreadDraws) {
  Bitmap alone(300, 300), shared(300, 300);
  RasterList list = Busy(300, 0, 0);
  list.Draw(alone.pixels.data(), 300, 0, 0, 300, 300, nullptr);
  WorkerPool pool(3);
  list.Draw(shared.pixels.data(), 300, 0, 0, 300, 300, &pool);
  EXPECT_GT(alone.Count(0), 0);
  EXPECT_LT(alone.Count(0), 300 * 300);
  EXPECT_EQ(alone.pixels, shared.pixels);
}

TEST(RasterList, ADrawingMovedByWholePixelsCoversTheSamePixelsMoved) {
  // What a frame shifted on the same pixel grid relies on to keep the pixels of its
  // predecessor: drawn moved by (17, 29), the drawing is the same drawing, moved.
  const int dx = 17, dy = 29;
  Bitmap here(300, 300), moved(300 + dx, 300 + dy);
  Busy(300, 0, 0).Draw(here.pixels.data(), 300, 0, 0, 300, 300, nullptr);
  Busy(300 + dy, dx, dy).Draw(moved.pixels.data(), 300 + dx, 0, 0, 300 + dx, 300 + dy, nullptr);
  int differ = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) differ += here.At(x, y) != moved.At(x + dx, y + dy);
  EXPECT_EQ(differ, 0);
  // And a part of the bitmap drawn alone holds the pixels of the whole drawing there.
  Bitmap part(300, 300);
  Busy(300, 0, 0).Draw(part.pixels.data(), 300, 50, 70, 180, 233, nullptr);
  for (int y = 70; y < 233; ++y)
    for (int x = 50; x < 180; ++x) ASSERT_EQ(part.At(x, y), here.At(x, y)) << x << "," << y;
  EXPECT_EQ(part.At(10, 10), 0);
}

TEST(WorkerPool, RunsEveryTaskOnceForCallersOnSeveralThreads) {
  WorkerPool pool(3);
  std::vector<std::atomic<int>> done(200);
  auto run = [&](int offset, bool urgent) {
    for (int round = 0; round < 20; ++round)
      pool.Run(100, [&](int i) { done[static_cast<size_t>(offset + i)].fetch_add(1); }, urgent);
  };
  std::thread other(run, 100, true);
  run(0, false);
  other.join();
  for (const auto& d : done) EXPECT_EQ(d.load(), 20);
  // Without threads the caller does it all.
  WorkerPool none(0);
  int sum = 0;
  none.Run(10, [&](int i) { sum += i; });
  EXPECT_EQ(sum, 45);
}

}  // namespace
}  // namespace kestra
