#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "nav/FlightPlan.h"
#include "nav/PlanFixes.h"

namespace kestra {

// "@45" for 4500 ft, "@45.5" for 4550 ft: an altitude constraint as it follows an identifier.
std::string AltitudeSuffix(int feet);

// Replaces the plan with the entries of a route text: one per line, or with `splitAtSpaces`
// one per word (spaces and commas too). Lines starting with ";" are comments. Without
// `newPlan`, waypoints that were in the old plan keep their passed state. An error text, empty
// on success; on an error the document is left without a plan.
std::string SetRouteText(std::unique_ptr<FlightPlan>& plan, std::string_view text, bool splitAtSpaces,
                         bool newPlan, bool autoSequence, bool databaseReady, RecordService& service,
                         PlanFixes& planFixes);

// A key's identifier as the pilot knows it: without its prefix, and a three-letter airport of a
// lettered region with its letter ("KJFK" for a.JFK).
std::string PilotIdentOf(const std::string& key, const NavRecord* record);

// The route as the pilot edits it: identifiers in flight order with their altitude suffixes;
// a three-letter airport of a lettered region reads with its letter ("KJFK").
std::string RouteEditText(FlightPlan& plan);

}  // namespace kestra
