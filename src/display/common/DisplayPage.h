#pragma once
#include <array>

namespace kestra {

// The nine display pages, in the order of their names in messages.
enum DisplayPage : int {
  kPageMap = 0,
  kPageMapHsi = 1,
  kPageHsi = 2,
  kPageEfis = 3,
  kPageSatellite = 4,
  kPageNorthUp = 5,
  kPageFlightPlan = 6,
  kPageNearest = 7,
  kPageVanta = 8,
};
inline constexpr int kPageCount = 9;
inline constexpr int kNoPage = -1;

// "Map", "Map+HSI", ... as messages show them; "" outside 0..8.
const char* PageName(int page);
// Selecting a toggle page again returns to the page shown before the toggle pages.
constexpr bool IsTogglePage(int page) { return page >= kPageFlightPlan && page <= kPageVanta; }

// The map ranges in nautical miles, ascending; zooming moves one step.
inline constexpr std::array<int, 11> kRangeSteps{1, 4, 8, 15, 25, 40, 65, 100, 250, 500, 1000};
bool IsRangeStep(int nm);

}  // namespace kestra
