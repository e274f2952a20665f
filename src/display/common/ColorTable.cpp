/*
 * Keeps the current scheme in a shared constant map that is replaced as a whole and not edited in
 * place. Load picks the scheme by its selector, builds the new map without holding the lock, and
 * locks only to exchange the pointer. Whoever holds a Snapshot shares ownership, so that map lives
 * on after a reload.
 */
#include "display/common/ColorTable.h"

#include "core/DataFolders.h"
#include "core/FileFinder.h"
#include "display/common/SchemeFileReader.h"
#include "platform/ReadOnlyFile.h"

namespace kestra {

// Fills the table at once so that table_ is not null; GetSchemeColor dereferences it without a
// test.
ColorTable::ColorTable() {
  auto day = std::make_shared<SchemeEntries>();
  StoreDayColors(*day);
  table_ = std::move(day);
}

void ColorTable::LoadColorScheme(SettingsStore& settings) {
  Load(settings.GetString("Options", "SchemeFile", ""), DataSearchPath());
}

void ColorTable::Load(const std::string& selector, const std::string& searchPath) {
  auto freshTable = std::make_shared<SchemeEntries>();
  SchemeEntries& fresh = *freshTable;
  // The night scheme is recognised with exact case only; anything else is "Default" based.
  if (selector == kNightSelector) {
    StoreNightColors(fresh);
  } else {
    StoreDayColors(fresh);
    if (selector == kDefault2Selector) {
      ApplyDefault2(fresh);
    } else if (!selector.empty() && selector != kDefaultSelector) {
      FileFinder finder(searchPath, selector);
      std::string path;
      while (finder.Next(path, true)) {
        ReadOnlyFile file;
        if (!file.Open(path)) continue;
        // The first file that opens decides; an over-long or unreadable one keeps "Default".
        SchemeEntries fromFile = fresh;
        // The file is read over a copy of the day values, so entries the reader leaves alone keep
        // their day colour, and a failed read is dropped with the copy.
        if (SchemeFileReader::ReadFile(file, fromFile)) fresh.swap(fromFile);
        break;
      }
    }
  }
  MutexLock lock(mutex_);
  table_ = std::move(freshTable);
}

std::shared_ptr<const SchemeEntries> ColorTable::Snapshot() const {
  MutexLock lock(mutex_);
  return table_;
}

RgbColor ColorTable::ColorIn(const SchemeEntries& entries, const std::string& key) {
  auto it = entries.find(key);
  return it == entries.end() ? RgbColor{} : it->second;
}

RgbColor ColorTable::GetSchemeColor(const std::string& key) const {
  // Each call locks on its own, so a reload may fall between two lookups.
  MutexLock lock(mutex_);
  return ColorIn(*table_, key);
}

}  // namespace kestra
