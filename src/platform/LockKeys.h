#pragma once
#include <string>

namespace kestra {

// Whether Caps Lock, Num Lock and Scroll Lock are on, as the keyboards' lamps show it.
struct LockKeys {
  bool caps = false;
  bool num = false;
  bool scroll = false;
  bool operator==(const LockKeys&) const = default;
};

// Reads the keyboard lamps the kernel lists in `ledsFolder` ("input3::capslock" and the like,
// each with its "brightness"): a lock counts as on when any keyboard's lamp for it is lit.
// All off when the folder cannot be read (no keyboard, or a system without the lamps).
LockKeys ReadLockKeys(const std::string& ledsFolder = "/sys/class/leds");

}  // namespace kestra
