#pragma once
#include <atomic>
#include <cstdint>

namespace kestra {

// A millisecond tick of 32 bits that wraps after about 49.7 days, as the receiver supervision
// and the timers expect: differences are taken in unsigned 32-bit arithmetic.
using Tick = uint32_t;

class TickClock {
 public:
  virtual ~TickClock() = default;
  virtual Tick Now() const = 0;
};

// Milliseconds of the monotonic clock, cut to 32 bits.
class SystemTickClock final : public TickClock {
 public:
  Tick Now() const override;
};

// A clock that tests drive by hand; the threads of the code under test may read it meanwhile.
class ManualTickClock final : public TickClock {
 public:
  explicit ManualTickClock(Tick start = 0) : now_(start) {}
  Tick Now() const override { return now_.load(); }
  void Set(Tick t) { now_.store(t); }
  void Advance(Tick ms) { now_ += ms; }

 private:
  std::atomic<Tick> now_;
};

// Milliseconds from `earlier` to `later`, correct across one wrap of the tick.
inline Tick TicksSince(Tick earlier, Tick later) { return later - earlier; }

// The clock the program runs on; never null.
TickClock& ProcessClock();

}  // namespace kestra
