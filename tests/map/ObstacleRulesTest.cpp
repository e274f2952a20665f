#include <gtest/gtest.h>

#include "core/Geodesy.h"
#include "display/map/ObstacleRules.h"

namespace kestra {
namespace {

TEST(ObstacleRules, MarksByClearance) {
  struct Case {
    int top, height, altitude, threshold;
    bool edit;
    ObstacleMark::Kind kind;
    const char* text;
  };
  const Case cases[] = {
      {4920, 300, 5000, 500, false, ObstacleMark::kDanger, "+00"},   // 80 ft below
      {4700, 300, 5000, 500, false, ObstacleMark::kCaution, "-03"},  // 300 ft below
      {4300, 300, 5000, 500, false, ObstacleMark::kStop, ""},        // 700 ft below ends the drawing
      {5250, 300, 5000, 500, false, ObstacleMark::kDanger, "+02"},   // 250 ft above
      {4900, 300, 5000, 500, false, ObstacleMark::kCaution, "-01"},  // exactly 100 ft below
      {1234, 600, 5000, 500, true, ObstacleMark::kGrid, "13"},       // edit: top in hundreds, up
      {1234, 400, 5000, 500, true, ObstacleMark::kSkip, ""},         // edit: lower than T
      {1234, 600, kNoAltitude, 500, false, ObstacleMark::kGrid, "13"},  // no altitude known
  };
  for (const Case& c : cases) {
    ObstacleMark m = obstaclerules::Mark(c.top, c.height, c.altitude, c.threshold, c.edit);
    EXPECT_EQ(m.kind, c.kind) << c.top;
    EXPECT_EQ(m.text, c.text) << c.top;
  }
}

TEST(ObstacleRules, SymbolHeightByRange) {
  const std::pair<int, int> cases[] = {{1, 38}, {4, 34}, {8, 30}, {15, 26}, {25, 22}, {40, 20}, {65, 16}};
  for (auto [range, s] : cases) EXPECT_EQ(obstaclerules::SymbolHeight(range), s);
}

}  // namespace
}  // namespace kestra
