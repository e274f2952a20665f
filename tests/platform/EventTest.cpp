/*
 * Polls events with a zero timeout on one thread, blocks on one across two threads, then checks
 * tick arithmetic on a hand-driven clock.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/Clock.h"

namespace kestra {
namespace {

TEST(Event, ManualResetStaysSetAutoResetClearsOnWait) {
  Event manual(Event::Mode::kManualReset);
  EXPECT_FALSE(manual.Wait(0));
  manual.Set();
  EXPECT_TRUE(manual.Wait(0));
  EXPECT_TRUE(manual.Wait(0));
  manual.Reset();
  EXPECT_FALSE(manual.IsSet());

  Event automatic(Event::Mode::kAutoReset, true);
  EXPECT_TRUE(automatic.Wait(0));
  EXPECT_FALSE(automatic.Wait(0));
}

TEST(Event, WakesAWaiterOnAnotherThread) {
  Event ready(Event::Mode::kAutoReset);
  std::thread setter([&] { ready.Set(); });
  // Set may run before or during this wait; the signal is kept until a wait takes it, so both
  // orders pass.
  EXPECT_TRUE(ready.Wait());
  setter.join();
}

TEST(TickClock, DifferencesSurviveTheWrap) {
  ManualTickClock clock(0xFFFFFF00u);
  Tick start = clock.Now();
  // 0xFFFFFF00 + 0x200 wraps to 0x100.
  clock.Advance(0x200);
  EXPECT_LT(clock.Now(), start);
  EXPECT_EQ(TicksSince(start, clock.Now()), 0x200u);
}

}  // namespace
}  // namespace kestra
