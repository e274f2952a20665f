/*
 * Gives the program its monotonic millisecond tick from one shared clock object; the cast keeps
 * the low 32 bits, so 4294967296 ms reads as 0.
 */
#include "platform/Clock.h"

#include <chrono>

namespace kestra {

Tick SystemTickClock::Now() const {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<Tick>(static_cast<uint64_t>(ms.count()));
}

TickClock& ProcessClock() {
  static SystemTickClock clock;
  return clock;
}

}  // namespace kestra
