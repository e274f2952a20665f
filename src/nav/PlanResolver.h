#pragma once
#include <memory>
#include <string>

#include "nav/FlightPlan.h"
#include "nav/PlanFixes.h"

namespace kestra {

// Turns the texts of a freshly read or typed plan into records: "IDENT", "IDENT@45" (an
// altitude of 4500 ft) or "NAME lat lon" (a coordinate waypoint, made a system fix). On the
// first text that finds nothing the plan is deleted and the error text names it. Nothing
// happens without a plan or before the navigation data exists.
// `keepSystemFixes` false drops the system fixes of earlier plans first.
std::string ResolvePlanEntries(std::unique_ptr<FlightPlan>& plan, bool databaseReady, bool keepSystemFixes,
                               RecordService& service, PlanFixes& planFixes);

// The text of a key as the pilot knows it: without its two-character prefix.
std::string IdentOfKey(const std::string& text);

}  // namespace kestra
