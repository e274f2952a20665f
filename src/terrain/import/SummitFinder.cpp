/*
 * Picks summits from a height grid in three steps: sliding maxima and minima give the extremes in
 * a box around each cell, cells that equal their box's maximum and rise enough above its minimum
 * become candidates, and these are taken from the highest down, dropping those too near one
 * already kept. An empty grid, or one whose array does not match its dimensions, gives no summits.
 */
#include "terrain/import/SummitFinder.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/Geodesy.h"

namespace kestra {
namespace {

// Sliding maximum (or minimum) over windows of 2 * half + 1 values along one line of the
// grid (stride apart); NaN, where no model reaches, counts as neither.
template <bool kHighest>
void SlidingExtreme(const float* in, float* out, int count, int stride, int half) {
  // Each index enters once and leaves at most once, so the time does not grow with half. For
  // values 3, 1, 2 and half 1, the 2 pushes out the 1 and the outputs are 3, 3, 2.
  std::deque<int> window;  // indices of values ever less extreme
  auto value = [&](int i) {
    const float v = in[i * stride];
    return std::isnan(v) ? (kHighest ? -INFINITY : INFINITY) : v;
  };
  auto beats = [](float a, float b) { return kHighest ? a >= b : a <= b; };
  for (int i = 0, next = 0; i < count; ++i) {
    while (next < count && next <= i + half) {
      while (!window.empty() && beats(value(next), value(window.back()))) window.pop_back();
      window.push_back(next++);
    }
    while (window.front() < i - half) window.pop_front();
    out[i * stride] = value(window.front());
  }
}

// The highest (or lowest) value within the window around each cell: rows, then columns.
template <bool kHighest>
std::vector<float> Around(const HeightGrid& grid, int halfRows, int halfColumns) {
  std::vector<float> alongRows(grid.feet.size()), around(grid.feet.size());
  for (int r = 0; r < grid.rows; ++r) {
    SlidingExtreme<kHighest>(&grid.feet[static_cast<size_t>(r) * grid.columns],
                             &alongRows[static_cast<size_t>(r) * grid.columns], grid.columns, 1, halfColumns);
  }
  for (int c = 0; c < grid.columns; ++c)
    SlidingExtreme<kHighest>(&alongRows[c], &around[c], grid.rows, grid.columns, halfRows);
  return around;
}

}  // namespace

std::vector<Summit> FindSummits(const HeightGrid& grid, double spacingNm, double lowestFt, double riseFt) {
  std::vector<Summit> summits;
  if (grid.columns <= 0 || grid.rows <= 0 || grid.feet.size() != static_cast<size_t>(grid.columns) * grid.rows)
    return summits;
  const double cellLat = grid.region.Height() / grid.rows;
  const double cellLon = grid.region.Width() / grid.columns;
  // A degree of longitude shrinks towards the poles; the lower limit keeps the division by cosLat
  // finite there.
  const double cosLat = std::max(0.01, std::cos((grid.region.south + grid.region.north) / 2 * kRadPerDeg));
  // Rounding up makes the box reach at least the spacing: 8 NM with cells of 0.01 degrees at
  // latitude 60 gives 14 rows and 27 columns each way.
  const int halfRows = std::max(1, static_cast<int>(std::ceil(spacingNm / 60 / cellLat)));
  const int halfColumns = std::max(1, static_cast<int>(std::ceil(spacingNm / 60 / cosLat / cellLon)));

  const std::vector<float> highest = Around<true>(grid, halfRows, halfColumns);
  const std::vector<float> lowest = Around<false>(grid, halfRows, halfColumns);

  struct Candidate {
    float feet;
    int row, column;
  };
  std::vector<Candidate> candidates;
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      size_t i = static_cast<size_t>(r) * grid.columns + c;
      float v = grid.feet[i];
      // The cell lies in its own box, so it passes only by equalling the maximum; tied cells all
      // pass and are thinned out below.
      if (!std::isnan(v) && v >= lowestFt && v >= highest[i] && v - lowest[i] >= riseFt) candidates.push_back({v, r, c});
    }
  }
  // Ties stay in grid order, so the northernmost, then westernmost, is tried first.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.feet > b.feet; });
  for (const Candidate& k : candidates) {
    Summit s{grid.region.north - (k.row + 0.5) * cellLat, grid.region.west + (k.column + 0.5) * cellLon,
             static_cast<int>(std::lround(k.feet))};
    bool crowded = std::any_of(summits.begin(), summits.end(), [&](const Summit& kept) {
      double dy = (kept.latDeg - s.latDeg) * 60, dx = (kept.lonDeg - s.lonDeg) * 60 * cosLat;
      return dx * dx + dy * dy < spacingNm * spacingNm;
    });
    if (!crowded) summits.push_back(s);
  }
  return summits;
}

}  // namespace kestra
