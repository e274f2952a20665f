#pragma once
#include <memory>
#include <string>

#include "core/SettingsStore.h"
#include "display/common/BuiltInSchemes.h"
#include "display/common/RgbColor.h"
#include "platform/Mutex.h"

namespace kestra {

// The one table of display colours, keyed by dotted names ("map.airport", "geo.water", ...).
// Filled from a built-in scheme or a scheme file; drawing code asks for colours only when it
// builds its pens and caches, and rebuilds them after a reload.
// A reload swaps in a complete new table under the lock, so the map engine's request thread,
// which reads colours while it builds a frame, never sees a half-loaded scheme.
class ColorTable {
 public:
  // The built-in selectors that the scheme setting may hold besides a file name.
  static constexpr const char* kDefaultSelector = "<Default>";
  static constexpr const char* kDefault2Selector = "<Default2>";
  static constexpr const char* kNightSelector = "<Night-Flight>";

  // Starts with the "Default" scheme.
  ColorTable();

  // Reloads from the "SchemeFile" setting of section "Options", looking files up in the
  // data folders.
  void LoadColorScheme(SettingsStore& settings);
  // Reloads for `selector`; a scheme file is searched in the ";"-separated `searchPath`.
  // A missing, unreadable or over-long file leaves the "Default" scheme in force.
  void Load(const std::string& selector, const std::string& searchPath);

  // The colour stored under `key`; black for a key no scheme defines.
  RgbColor GetSchemeColor(const std::string& key) const;
  // The whole table as it stands now; later reloads do not change it. Readers that need
  // many colours of one scheme (a palette) take this once.
  std::shared_ptr<const SchemeEntries> Snapshot() const;
  SchemeEntries Entries() const { return *Snapshot(); }

  // The colour under `key` in a snapshot; black when absent.
  static RgbColor ColorIn(const SchemeEntries& entries, const std::string& key);

 private:
  mutable Mutex mutex_;
  std::shared_ptr<const SchemeEntries> table_ KESTRA_GUARDED_BY(mutex_);
};

}  // namespace kestra
