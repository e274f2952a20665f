/*
 * Checks the pixel arithmetic that places a list panel, its rows and its columns.
 */
#include "display/lists/ListLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestra {
namespace {

TEST(ListPanelGeometry, PanelIsCentredAndAtMost20UnitsBy14Lines) {
  const ListMetrics metrics = ListMetrics::FromFont(24, 10);
  EXPECT_EQ(metrics.lineHeight, 26);
  EXPECT_EQ(metrics.columnUnit, 20);
  EXPECT_EQ(PanelBox(1280, 800, metrics), (ListBox{440, 218, 400, 364}));
  EXPECT_EQ(PanelBox(300, 200, metrics), (ListBox{0, 0, 300, 200}));
  // Three 26-pixel rows starting at 20 end at 98, the first pixel outside.
  const ListRows rows = ListRows::Fit(100, 26);
  EXPECT_EQ(rows.count, 3);
  EXPECT_EQ(rows.topMargin, 20);
  EXPECT_EQ(rows.RowAt(19, 26), -1);
  EXPECT_EQ(rows.RowAt(20, 26), 0);
  EXPECT_EQ(rows.RowAt(97, 26), 2);
  EXPECT_EQ(rows.RowAt(98, 26), -1);
  // Shares are percentages rounded down: 56% of 333 is 186.48, so 186.
  EXPECT_EQ(ColumnWidths(333, {8, 56, 22, 14}), (std::vector<int>{26, 186, 73, 46}));
}

}  // namespace
}  // namespace kestra
