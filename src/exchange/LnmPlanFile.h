#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "nav/ExchangePlan.h"

namespace kestra {

// Little Navmap's plan (".lnmpln"): <Waypoints> with ident, region, type, name and position;
// the position's altitude (feet) is an airport's elevation, and the planned altitude at any
// other waypoint. Procedures and alternates are not waypoints of the route.
class LnmPlanFile {
 public:
  static std::string ReadPlan(std::string_view bytes, const std::string& fileName, ExchangePlan& out);
  static std::string WritePlan(const ExchangePlan& plan, std::vector<std::string>& notes);
};

}  // namespace kestra
