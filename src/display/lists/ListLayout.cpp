/*
 * Integer geometry of the list pages: the centred panel, its rows and its column widths.
 */
#include "display/lists/ListLayout.h"

#include <algorithm>

namespace kestra {

ListBox PanelBox(int clientWidth, int clientHeight, const ListMetrics& metrics) {
  const int width = std::max(0, std::min(clientWidth, 20 * metrics.columnUnit));
  const int height = std::max(0, std::min(clientHeight, 14 * metrics.lineHeight));
  return {(clientWidth - width) / 2, (clientHeight - height) / 2, width, height};
}

// Height 100 and line height 18 give 98 / 18 = 5 rows and a top margin of 100 - 90 - 2 = 8.
ListRows ListRows::Fit(int height, int lineHeight) {
  if (lineHeight <= 0 || height <= 2) return {0, std::max(0, height - 2)};
  const int count = (height - 2) / lineHeight;
  return {count, height - count * lineHeight - 2};
}

int ListRows::RowAt(int y, int lineHeight) const {
  // Tested before dividing, because a y just above the first row would truncate to row 0.
  if (lineHeight <= 0 || y < topMargin) return -1;
  const int row = (y - topMargin) / lineHeight;
  return row < count ? row : -1;
}

std::vector<int> ColumnWidths(int width, const std::vector<int>& percents) {
  std::vector<int> widths;
  widths.reserve(percents.size());
  for (int percent : percents) widths.push_back(width * percent / 100);
  return widths;
}

}  // namespace kestra
