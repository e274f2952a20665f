/*
 * Builds a folder of lamp files, one subfolder per lamp, and reads the lock states from it.
 */
#include "platform/LockKeys.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace kestra {
namespace {

TEST(LockKeys, ALockIsOnWhenAnyKeyboardsLampForItIsLit) {
  test::TempFolder leds;
  leds.Write("input3::capslock/brightness", "1\n");
  leds.Write("input3::numlock/brightness", "0\n");
  leds.Write("input3::scrolllock/brightness", "0\n");
  leds.Write("input9::numlock/brightness", "1\n");  // a second keyboard
  leds.Write("phy0-led/brightness", "1\n");          // not a keyboard lamp
  // Num lock is on although input3 has 0, because input9 has 1; scroll lock has no lit lamp.
  EXPECT_EQ(ReadLockKeys(leds.Path()), (LockKeys{true, true, false}));
  EXPECT_EQ(ReadLockKeys(leds.File("missing")), LockKeys{}) << "no lamps: all off";
}

}  // namespace
}  // namespace kestra
