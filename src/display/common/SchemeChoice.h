#pragma once
#include <string>
#include <vector>

#include "core/SettingsStore.h"
#include "display/common/ColorTable.h"

namespace kestra {

// The "Color Scheme" choice of the preferences: the entries offered and how a choice is
// applied. The dialog itself only shows the list.
class SchemeChoice {
 public:
  // "<Default>", "<Default2>", "<Night-Flight>", then the names of the "*.SCM" files of the
  // ";"-separated search path, each once.
  static std::vector<std::string> Entries(const std::string& searchPath);
  // The entry to select for `selector`: the first that begins with it (letter case ignored);
  // 0 for an empty selector or one that matches none.
  static size_t SelectedIndex(const std::vector<std::string>& entries, const std::string& selector);
  // Writes `chosen` to "SchemeFile" and reloads `table` when it differs (letter case ignored)
  // from the current selector. True when the display must rebuild its pens and palettes.
  static bool Apply(SettingsStore& settings, ColorTable& table, const std::string& chosen,
                    const std::string& searchPath);
};

}  // namespace kestra
