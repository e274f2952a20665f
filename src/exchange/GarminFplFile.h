#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "nav/ExchangePlan.h"

namespace kestra {

// Garmin's FlightPlan v1 XML (".fpl", also written by ForeFlight and SkyVector): a waypoint
// table (identifier, type, country code, position) and a route of references into it. The
// format has no altitudes. Without a route the table is the plan, in its order.
class GarminFplFile {
 public:
  static std::string ReadPlan(std::string_view bytes, const std::string& fileName, ExchangePlan& out);
  // `notes` receives what the format could not take as it was (altitudes, identifiers Garmin's
  // rules change).
  static std::string WritePlan(const ExchangePlan& plan, std::vector<std::string>& notes);
};

}  // namespace kestra
