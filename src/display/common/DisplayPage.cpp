/*
 * Turns a page number into its message name and tests a number for membership in the zoom ranges.
 */
#include "display/common/DisplayPage.h"

#include <algorithm>

namespace kestra {

const char* PageName(int page) {
  static constexpr const char* kNames[kPageCount] = {"Map",       "Map+HSI",    "HSI",
                                                     "EFIS",      "Satellite",  "North-Up",
                                                     "FlightPlan", "Nearest-Airport", "Vanta"};
  // The bounds are checked before indexing, so kNoPage (-1) gives the empty string.
  return page >= 0 && page < kPageCount ? kNames[page] : "";
}

bool IsRangeStep(int nm) { return std::find(kRangeSteps.begin(), kRangeSteps.end(), nm) != kRangeSteps.end(); }

}  // namespace kestra
