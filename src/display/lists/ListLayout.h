#pragma once
#include <vector>

namespace kestra {

// A rectangle of the list pages in view pixels.
struct ListBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool Contains(int x, int y) const { return x >= left && x < Right() && y >= top && y < Bottom(); }
  friend bool operator==(const ListBox&, const ListBox&) = default;
};

// The measures of a list panel's font: a line is the font's height + 2, a column unit twice
// its average character width.
struct ListMetrics {
  int lineHeight = 0;
  int columnUnit = 0;

  static ListMetrics FromFont(int fontHeight, int averageCharWidth) {
    return {fontHeight + 2, 2 * averageCharWidth};
  }
};

// Where a list panel sits: at most 20 column units wide and 14 lines high, centred in the
// client area.
ListBox PanelBox(int clientWidth, int clientHeight, const ListMetrics& metrics);

// The rows of a list drawn in a body `height` high: as many whole lines as fit after a 2 px
// frame; the spare pixels go above the first row.
struct ListRows {
  int count = 0;
  int topMargin = 0;

  static ListRows Fit(int height, int lineHeight);
  // The row under `y` (relative to the body's top), -1 outside.
  int RowAt(int y, int lineHeight) const;
};

// Column widths of a row `width` wide from their shares in percent (rounded down).
std::vector<int> ColumnWidths(int width, const std::vector<int>& percents);

}  // namespace kestra
