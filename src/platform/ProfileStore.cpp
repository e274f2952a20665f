/*
 * Settings live as text in one map, filled from the file by the first read or write and saved
 * whole by Flush(). Getters and writers call LoadOnce() first, so a write lands on top of the
 * loaded entries and a save keeps the others. The separator keeps an integer and a string of the
 * same name apart.
 */
#include "platform/ProfileStore.h"

#include <charconv>

#include "platform/AtomicFile.h"
#include "platform/EntryText.h"
#include "platform/Folders.h"

namespace kestra {

ProfileStore::ProfileStore(std::string path)
    : path_(path.empty() ? UserConfigFolder() + "profile.ini" : std::move(path)) {}

ProfileStore::~ProfileStore() { Flush(); }

void ProfileStore::LoadOnce() {
  if (loaded_) return;
  // Set before the read, so a file that cannot be read is tried once and then counts as empty.
  loaded_ = true;
  std::string bytes;
  if (!ReadWholeFile(path_, bytes)) return;
  for (auto& [name, value] : ParseEntryText(bytes)) entries_[name] = value;
}

int ProfileStore::GetInt(const std::string& section, const std::string& key, int defaultValue) {
  LoadOnce();
  auto it = entries_.find(section + ":" + key);
  if (it == entries_.end()) return defaultValue;
  int value = 0;
  const std::string& text = it->second;
  // Leading digits are enough: "12abc" gives 12, while "abc" or a number too large for int gives
  // the default.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end != text.data() ? value : defaultValue;
}

std::string ProfileStore::GetString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) {
  LoadOnce();
  auto it = entries_.find(section + "." + key);
  return it == entries_.end() ? defaultValue : it->second;
}

void ProfileStore::WriteInt(const std::string& section, const std::string& key, int value) {
  LoadOnce();
  entries_[section + ":" + key] = std::to_string(value);
  dirty_ = true;
}

void ProfileStore::WriteString(const std::string& section, const std::string& key,
                               const std::string& value) {
  LoadOnce();
  entries_[section + "." + key] = value;
  dirty_ = true;
}

bool ProfileStore::Flush() {
  if (!dirty_) return true;
  size_t slash = path_.rfind('/');
  if (slash != std::string::npos) MakeFolders(path_.substr(0, slash + 1));
  if (std::error_code error; !WriteFileAtomically(path_, FormatEntryText(entries_), error)) {
    // dirty_ stays set here, so a later Flush(), if only the destructor's, tries again.
    if (failureHandler_) failureHandler_(path_, error);
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace kestra
