#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/TrigTable.h"

namespace kestra {

// A rectangle of the page in pixels; right and bottom are outside it.
struct PageRect {
  int left = -20123;  // -20123: not placed
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Placed() const { return left != -20123; }
  bool Contains(int x, int y) const {
    return Placed() && x >= left && x < right && y >= top && y < bottom;
  }
  friend bool operator==(const PageRect&, const PageRect&) = default;
};

// One polyline to stroke, in page pixels (at least two points).
struct AirspaceStroke {
  std::string colourKey;
  int width = 1;
  bool dashed = false;
  std::vector<IntPoint> points;
};

// One altitude label: its text in up to two lines ("\n" between them), drawn in the
// outline's colour, centred in its box, on an opaque background.
struct AirspaceLabel {
  std::string text;
  std::string colourKey;
  PageRect box;
  size_t item = 0;  // the layer's item, for a box moved by the page (AirspaceLayer::MoveLabel)
};

// What the painter draws for the airspace layer, in order: the strokes, then the labels on
// `labelBackgroundKey`.
struct AirspaceDrawing {
  std::string labelBackgroundKey;
  std::vector<AirspaceStroke> strokes;
  std::vector<AirspaceLabel> labels;
};

// The size of label text in the painter's font.
class LabelMetrics {
 public:
  virtual ~LabelMetrics() = default;
  virtual int TextWidth(std::string_view line) const = 0;
  virtual int LineHeight() const = 0;
};

}  // namespace kestra
