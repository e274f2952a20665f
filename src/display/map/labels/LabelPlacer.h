#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TrigTable.h"
#include "display/common/PixelShapes.h"
#include "display/map/labels/LabelKind.h"

namespace kestra {

// One label a page would like to show: its text box and the places around its anchor it may
// take, best first, all in page pixels.
struct LabelRequest {
  std::string id;  // the same from one page to the next ("a.KHPN", "place:Stamford", ...)
  LabelKind kind = LabelKind::kAirport;
  int priority = -1;  // lower first; -1 takes the kind's
  IntPoint anchor;
  int width = 0, height = 0;
  // The top-left corners of the text box from the anchor, best first.
  std::vector<IntPoint> candidates;
};

// Where a request went: `candidate` indexes its candidates, `box` is the text box on the page.
struct PlacedLabel {
  size_t request = 0;
  int candidate = 0;
  PixelRect box;
};

// Places every label of one page at once, so that no two overlap and none covers a symbol,
// what the page keeps clear (the scale, the boxes drawn over the map) or the aircraft. Labels
// are placed in the order of their priority, each at the first of its candidates that is free;
// one with no free candidate is left out. Beyond what the plan needs, each screen cell holds
// only as many labels as the density of the range allows, so a 100 nm page shows the
// airports that matter instead of a wall of identifiers.
//
// The placer remembers the last page: a label shown then is placed before others of its
// priority and tries its last candidate first, so labels keep their places from one tick to
// the next instead of flickering between neighbours as the page moves or turns.
class LabelPlacer {
 public:
  // The greatest number of labels (other than the plan's) per 100 x 100 pixels at a range;
  // 0 for no limit.
  static double DensityPer10000Px(int rangeNm);

  // Start of a page: what the labels must keep clear of and the page's size and range.
  void BeginPage(int pageWidth, int pageHeight, int rangeNm);
  void KeepClear(const PixelRect& box);
  // The requests in any order; the placed ones come back in placement order.
  std::vector<PlacedLabel> Place(const std::vector<LabelRequest>& requests);

 private:
  struct Memory {
    int candidate = 0;
  };
  struct Taken {
    PixelRect box;
    bool label;  // a label, kept at a gap; else what the page keeps clear, touched at most
  };
  bool Free(const PixelRect& box, bool wasShown) const;
  void Occupy(const PixelRect& box, bool label);

  int width_ = 0, height_ = 0, rangeNm_ = 0;
  // A coarse grid over the page: the boxes that reach into each cell.
  static constexpr int kCell = 64;
  int columns_ = 0, rows_ = 0;
  std::vector<std::vector<Taken>> cells_;
  std::unordered_map<std::string, Memory> shown_;  // by id, the labels of the last page
};

}  // namespace kestra
