#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "nav/ExchangePlan.h"
#include "nav/FlightPlan.h"

namespace kestra {

// The plan as another program's file takes it, in array order (the order ".fp" files keep):
// each waypoint's identifier as the pilot knows it (a user fix without its "U."), its kind (the
// pilot's and the system's own fixes are user waypoints), position, altitude and name; the plan
// is named after its first and last waypoints. An error text when a waypoint has no record yet
// (the databases are still loading), and then `out` is left as it was.
std::string ExchangePlanOf(FlightPlan& plan, const std::function<bool(std::string_view key)>& isOwnFix,
                           ExchangePlan& out);

}  // namespace kestra
