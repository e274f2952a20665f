/*
 * Finds the lamp folders of the lock keys by name and combines their brightness into one flag per
 * lock.
 */
#include "platform/LockKeys.h"

#include <fstream>
#include <string_view>

#include "platform/DirectoryListing.h"

namespace kestra {

namespace {

bool Lit(const std::string& lampFolder) {
  std::ifstream in(lampFolder + "/brightness");
  int brightness = 0;
  // A missing or unreadable brightness file counts as unlit.
  return in >> brightness && brightness > 0;
}

}  // namespace

LockKeys ReadLockKeys(const std::string& ledsFolder) {
  LockKeys keys;
  for (const DirectoryEntry& entry : ListDirectory(ledsFolder, "*::*lock")) {
    const std::string_view name = entry.name;
    // "input3::capslock" gives "capslock"; the pattern guarantees the "::", so rfind finds it.
    const std::string_view function = name.substr(name.rfind("::") + 2);
    bool* lock = function == "capslock" ? &keys.caps : function == "numlock" ? &keys.num
                 : function == "scrolllock" ? &keys.scroll : nullptr;
    // Once one keyboard's lamp is lit, a dark lamp on another cannot clear the flag.
    if (lock && !*lock) *lock = Lit(ledsFolder + "/" + entry.name);
  }
  return keys;
}

}  // namespace kestra
