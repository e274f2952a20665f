#include "display/model/ColorTable.h"

#include "core/DataFolders.h"
#include "core/FileFinder.h"
#include "display/model/SchemeFileReader.h"
#include "platform/ReadOnlyFile.h"

namespace kestra {

ColorTable::ColorTable() { StoreDayColors(table_); }

void ColorTable::LoadColorScheme(SettingsStore& settings) {
  Load(settings.GetString("Options", "SchemeFile", ""), DataSearchPath());
}

void ColorTable::Load(const std::string& selector, const std::string& searchPath) {
  SchemeEntries fresh;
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
        if (SchemeFileReader::ReadFile(file, fromFile)) fresh.swap(fromFile);
        break;
      }
    }
  }
  std::lock_guard lock(mutex_);
  table_.swap(fresh);
}

RgbColor ColorTable::GetSchemeColor(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = table_.find(key);
  return it == table_.end() ? RgbColor{} : it->second;
}

SchemeEntries ColorTable::Entries() const {
  std::lock_guard lock(mutex_);
  return table_;
}

}  // namespace kestra
