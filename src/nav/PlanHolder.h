#pragma once
#include <memory>

#include "nav/FlightPlan.h"
#include "platform/Mutex.h"

namespace kestra {

// The document's flight plan (none until the first insertion) and the plan lock that guards
// it and the active leg. The lock is recursive because the sequencing step, which holds it,
// may clear the navigation, which takes it again.
struct PlanHolder {
  mutable RecursiveMutex planLock;
  std::unique_ptr<FlightPlan> plan KESTRA_GUARDED_BY(planLock);
};

}  // namespace kestra
