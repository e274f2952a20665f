/*
 * Places labels greedily: requests are sorted by priority, and each takes its first candidate box
 * that is free. Taken boxes are entered in a grid of cells, so a test looks only at nearby ones.
 * BeginPage empties the grid, so KeepClear calls belong between it and Place. What was shown, and
 * at which candidate, is remembered from one Place to the next to keep labels steady.
 */
#include "display/map/labels/LabelPlacer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kestra {
namespace {

// A newcomer needs this much room around its box, a label shown on the last page less: what
// is on the page stays there until another needs its place by priority, not by a pixel of
// movement.
constexpr int kNewcomerGap = 3;
// A box spanning x 10 to 50 is tested as 9 to 51 if it was shown before, and as 7 to 53 if it is
// new.
constexpr int kShownGap = 1;
// The density is counted in square cells of this size, by the labels' anchors.
constexpr int kDensityCell = 200;

PixelRect Grown(const PixelRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Edges are exclusive, so boxes that merely touch do not overlap.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

double LabelPlacer::DensityPer10000Px(int rangeNm) {
  // Zero stands for no limit, not for no labels.
  if (rangeNm <= 8) return 0;
  if (rangeNm <= 15) return 6;
  if (rangeNm <= 25) return 4;
  if (rangeNm <= 40) return 3;
  if (rangeNm <= 65) return 2;
  if (rangeNm <= 100) return 1.5;
  return 1;
}

void LabelPlacer::BeginPage(int pageWidth, int pageHeight, int rangeNm) {
  width_ = std::max(0, pageWidth);
  height_ = std::max(0, pageHeight);
  rangeNm_ = rangeNm;
  columns_ = (width_ + kCell - 1) / kCell;
  rows_ = (height_ + kCell - 1) / kCell;
  cells_.assign(static_cast<size_t>(columns_) * rows_, {});
}

// Needs at least one column and one row, which both callers check first. A box is entered in every
// cell it reaches, and one partly off the page in the edge cells.
void LabelPlacer::Occupy(const PixelRect& box, bool label) {
  const int c0 = std::clamp(box.left / kCell, 0, columns_ - 1), c1 = std::clamp((box.right - 1) / kCell, 0, columns_ - 1);
  const int r0 = std::clamp(box.top / kCell, 0, rows_ - 1), r1 = std::clamp((box.bottom - 1) / kCell, 0, rows_ - 1);
  if (box.right <= 0 || box.bottom <= 0 || box.left >= width_ || box.top >= height_) return;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) cells_[static_cast<size_t>(r) * columns_ + c].push_back({box, label});
}

void LabelPlacer::KeepClear(const PixelRect& box) {
  if (columns_ > 0 && rows_ > 0 && box.Width() > 0 && box.Height() > 0) Occupy(box, false);
}

bool LabelPlacer::Free(const PixelRect& box, bool wasShown) const {
  if (box.left < 0 || box.top < 0 || box.right > width_ || box.bottom > height_) return false;
  // The gap counts only against other labels; kept-clear areas are compared with the box itself,
  // so text may touch them. The cells are chosen from the grown box so that a label just across a
  // cell border is found.
  const PixelRect test = Grown(box, wasShown ? kShownGap : kNewcomerGap);
  const int c0 = std::clamp(test.left / kCell, 0, columns_ - 1), c1 = std::clamp((test.right - 1) / kCell, 0, columns_ - 1);
  const int r0 = std::clamp(test.top / kCell, 0, rows_ - 1), r1 = std::clamp((test.bottom - 1) / kCell, 0, rows_ - 1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      for (const Taken& other : cells_[static_cast<size_t>(r) * columns_ + c])
        if (Overlap(other.label ? test : box, other.box)) return false;
  return true;
}

std::vector<PlacedLabel> LabelPlacer::Place(const std::vector<LabelRequest>& requests) {
  std::vector<PlacedLabel> placed;
  std::unordered_map<std::string, Memory> shownNow;
  if (columns_ == 0 || rows_ == 0) {
    shown_.clear();
    return placed;
  }
  // A request's own priority of 0 or more overrides that of its kind.
  auto priority = [&](size_t i) {
    return requests[i].priority >= 0 ? requests[i].priority : PriorityOf(requests[i].kind);
  };
  std::vector<size_t> order(requests.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<char> wasShown(requests.size());
  for (size_t i = 0; i < requests.size(); ++i) wasShown[i] = shown_.count(requests[i].id) != 0;
  // Within a priority, labels already shown go first, then the id decides. The index settles equal
  // ids, as std::sort keeps no order among equals.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (priority(a) != priority(b)) return priority(a) < priority(b);
    if (wasShown[a] != wasShown[b]) return wasShown[a] > wasShown[b];
    if (requests[a].id != requests[b].id) return requests[a].id < requests[b].id;
    return a < b;
  });

  const double density = DensityPer10000Px(rangeNm_);
  // At a range of 15 the density of 6 gives 6 * 200 * 200 / 10000 = 24 labels per cell; a limit in
  // force never falls below one.
  const int perCell = density > 0 ? std::max(1, static_cast<int>(std::lround(density * kDensityCell * kDensityCell / 1e4)))
                                  : 0;
  const int densityColumns = (width_ + kDensityCell - 1) / kDensityCell;
  std::vector<int> counts(static_cast<size_t>(densityColumns) * ((height_ + kDensityCell - 1) / kDensityCell));

  for (size_t i : order) {
    const LabelRequest& r = requests[i];
    // Of several requests with one id the first that finds room wins; a later one still gets its
    // turn if the earlier ones found none.
    if (r.width <= 0 || r.height <= 0 || r.candidates.empty() || shownNow.count(r.id)) continue;
    const bool limited = perCell > 0 && !BeyondDensityLimit(r.kind);
    int* count = nullptr;
    if (limited) {
      // An anchor off the page has no density cell. Kinds without a limit skip this test and may
      // still show a box that lies on the page.
      if (r.anchor.x < 0 || r.anchor.y < 0 || r.anchor.x >= width_ || r.anchor.y >= height_) continue;
      count = &counts[static_cast<size_t>(r.anchor.y / kDensityCell) * densityColumns + r.anchor.x / kDensityCell];
      if (*count >= perCell) continue;
    }
    // The last place first, then the others in their order.
    const int n = static_cast<int>(r.candidates.size());
    int first = 0;
    // The remembered candidate counts only if this request's list is still long enough to hold it.
    if (auto it = shown_.find(r.id); it != shown_.end() && it->second.candidate < n) first = it->second.candidate;
    for (int k = 0; k < n; ++k) {
      // With first = 2 and four candidates the order is 2, 0, 1, 3, each tried once.
      const int c = k == 0 ? first : (k <= first ? k - 1 : k);
      const IntPoint at{r.anchor.x + r.candidates[c].x, r.anchor.y + r.candidates[c].y};
      const PixelRect box{at.x, at.y, at.x + r.width, at.y + r.height};
      if (!Free(box, wasShown[i])) continue;
      Occupy(box, true);
      placed.push_back({i, c, box});
      shownNow[r.id] = {c};
      if (count) ++*count;
      break;
    }
  }
  // Replaces the memory outright, so a label that found no place on this page is a newcomer on the
  // next.
  shown_ = std::move(shownNow);
  return placed;
}

}  // namespace kestra
