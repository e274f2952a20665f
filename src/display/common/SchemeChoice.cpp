/*
 * Lists the colour schemes on offer, finds a selector in that list and switches to another scheme;
 * the "SchemeFile" setting carries the choice between calls.
 */
#include "display/common/SchemeChoice.h"

#include "core/FileFinder.h"
#include "core/TextCase.h"

namespace kestra {

std::vector<std::string> SchemeChoice::Entries(const std::string& searchPath) {
  // The built-in selectors come first, so SelectedIndex's fallback of 0 means the default scheme.
  std::vector<std::string> entries{ColorTable::kDefaultSelector, ColorTable::kDefault2Selector,
                                   ColorTable::kNightSelector};
  FileFinder finder(searchPath, "*.SCM");
  std::string name;
  while (finder.Next(name, false)) entries.push_back(name);
  return entries;
}

size_t SchemeChoice::SelectedIndex(const std::vector<std::string>& entries, const std::string& selector) {
  if (selector.empty()) return 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (StartsWithIgnoringCase(entries[i], selector)) return i;
  }
  return 0;
}

bool SchemeChoice::Apply(SettingsStore& settings, ColorTable& table, const std::string& chosen,
                         const std::string& searchPath) {
  std::string current = settings.GetString("Options", "SchemeFile", "");
  // Returning here spares a write and a reload when the current scheme is chosen again.
  if (EqualsIgnoringCase(current, chosen)) return false;
  settings.SetString("Options", "SchemeFile", chosen, false);
  table.Load(chosen, searchPath);
  return true;
}

}  // namespace kestra
