#pragma once
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "nav/ExchangePlan.h"

namespace kestra {

// X-Plane 11 and 12 flight plans (".fms", version 1100), plain text: "I" (or "A"), "1100
// Version", header lines (CYCLE, ADEP or DEP, ADES or DES, procedures), "NUMENR n" and n lines
// "type ident via altitude lat lon" (type 1 airport, 2 NDB, 3 VOR, 11 fix, 28 a place by its
// coordinates; altitude in feet, 0 for none).
class XPlaneFmsFile {
 public:
  static std::string ReadPlan(std::string_view text, const std::string& fileName, ExchangePlan& out);
  // `now` dates the AIRAC cycle written in the CYCLE line.
  static std::string WritePlan(const ExchangePlan& plan, std::time_t now);
  // The AIRAC cycle (YYNN) in effect on a day: cycles are 28 days long, 2001 began on 2 January
  // 2020.
  static int AiracCycle(std::time_t when);
};

}  // namespace kestra
