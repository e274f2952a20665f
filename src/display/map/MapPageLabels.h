#pragma once
#include <QPainter>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

#include "display/map/labels/LabelPlacer.h"

namespace kestra {

// A label as drawn on a page: its text, kind and box in page pixels.
struct DrawnMapLabel {
  std::string text;
  LabelKind kind = LabelKind::kAirport;
  PixelRect box;
};

// The labels of one page, gathered from everything that labels the map (the navaids and the
// plan, the base map's names and heights, the airspaces, and whatever comes next), placed in
// one go and drawn over the rest of the page.
class MapPageLabels {
 public:
  // Draws the label with the top-left corner of its text box at `topLeft`.
  using Painter = std::function<void(QPainter&, QPoint topLeft)>;
  // Told where the label went, or null when it was left out.
  using Placed = std::function<void(const PixelRect*)>;

  void KeepClear(const PixelRect& box) { keepClear_.push_back(box); }
  void Add(LabelRequest request, std::string text, Painter painter, Placed placed = {});
  size_t Count() const { return entries_.size(); }

  // Places every label with `placer`, draws the placed ones and reports to each.
  void PlaceAndDraw(LabelPlacer& placer, QPainter& painter, int pageWidth, int pageHeight, int rangeNm);
  const std::vector<DrawnMapLabel>& Drawn() const { return drawn_; }

 private:
  struct Entry {
    std::string text;
    Painter painter;
    Placed placed;
  };
  std::vector<PixelRect> keepClear_;
  std::vector<LabelRequest> requests_;
  std::vector<Entry> entries_;
  std::vector<DrawnMapLabel> drawn_;
};

}  // namespace kestra
