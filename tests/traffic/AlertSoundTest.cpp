#include "platform/AlertSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kestra {
namespace {

// A device the sound library does not know: the chime is given up at once, and nothing is
// heard while the suite runs.
constexpr const char* kNoDevice = "kestra-test-no-such-device";

bool WaitFor(const AlertSound& sound, int finished) {
  for (int i = 0; i < 500 && sound.Finished() < finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return sound.Finished() >= finished;
}

TEST(AlertSound, AChimeWithoutADeviceEndsQuietlyAndTheNextOneComes) {
  AlertSound sound(kNoDevice);
  EXPECT_EQ(sound.Finished(), 0);
  sound.Play();
  ASSERT_TRUE(WaitFor(sound, 1));
  sound.Play();
  ASSERT_TRUE(WaitFor(sound, 2));
}

TEST(AlertSound, GoesWhileAChimeIsAskedFor) {
  AlertSound sound(kNoDevice);
  sound.Play();
  sound.Play();
}  // joins without hanging

}  // namespace
}  // namespace kestra
