#pragma once
#include <memory>
#include <mutex>

#include "nav/FlightPlan.h"

namespace kestra {

// The document's flight plan (none until the first insertion) and the plan lock that guards
// it and the active leg. The lock is recursive because the sequencing step, which holds it,
// may clear the navigation, which takes it again.
struct PlanHolder {
  std::unique_ptr<FlightPlan> plan;
  mutable std::recursive_mutex planLock;
};

}  // namespace kestra
