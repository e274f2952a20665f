/*
 * Pins the tables that decide how much of each feature class is shown: the detail level for a
 * range, the scales at which a class and its labels appear, and which classes are stored in order
 * of size.
 */
#include <gtest/gtest.h>

#include "terrain/MapDetail.h"

namespace kestra {
namespace {

using namespace mapdetail;

TEST(MapDetail, DetailLevelsByRange) {
  struct Case {
    int featureClass;
    // Each entry belongs to the range at the same index in the array below, so the two lists must
    // keep the same length and order.
    std::vector<int> levels;  // at 25, 40, 65, 100, 250, 500, 1000 nm
  } cases[] = {
      {1, {0, 0, 0, 1, 2, 3, 6}},  {5, {0, 0, 0, 1, 2, 3, 6}},  {2, {0, 0, 1, 2, 3, 5, 10}},
      {13, {0, 0, 1, 2, 3, 5, 10}}, {4, {0, 1, 2, 3, 5, 5, 10}}, {14, {0, 0, 0, 0, 0, 0, 1}},
      {8, {0, 0, 0, 0, 0, 0, 1}},  // the sea: its outline is the land's
  };
  const int ranges[] = {25, 40, 65, 100, 250, 500, 1000};
  for (const Case& c : cases) {
    for (size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(DetailLevel(c.featureClass, ranges[i]), c.levels[i]) << c.featureClass << " at " << ranges[i];
    }
  }
}

TEST(MapDetail, ThresholdsAndPointLabelFlags) {
  EXPECT_EQ(ScaleThresholds(3)[kDraw], 10);
  EXPECT_EQ(ScaleThresholds(3)[kLabel1], kNever);
  EXPECT_EQ(ScaleThresholds(14)[kLabel2], 8);
  EXPECT_EQ(ScaleThresholds(99)[kDraw], kNever) << "unknown classes never draw";
  // Class 5: label levels 4, 7.5, 4, 7.5.
  struct Case {
    // The higher threshold wins and includes its own value: 7.5 and 8 give 1 and 4, while 5
    // reaches only the lower level and gives 2 and 8. Below 4, or without the label bit, nothing
    // is set.
    double scale;
    bool labelBit;
    int flags;
  } cases[] = {{8, true, 1 | 4}, {5, true, 2 | 8}, {3, true, 0}, {8, false, 0}, {7.5, true, 1 | 4}};
  for (const Case& c : cases) EXPECT_EQ(PointLabelFlags(5, c.scale, c.labelBit), c.flags) << c.scale;
}

TEST(MapDetail, SizeSortedClasses) {
  std::vector<int> sorted;
  // Class numbers run from 0 to 15; the writer refuses 16.
  for (int c = 0; c < 16; ++c) {
    if (IsSizeSorted(c)) sorted.push_back(c);
  }
  EXPECT_EQ(sorted, (std::vector<int>{1, 4, 5, 8, 9, 10, 14}));
}

}  // namespace
}  // namespace kestra
