/*
 * Keeps settings as text entries in memory, backed by one file or, when none could be opened, by a
 * `ProfileStore`. An empty `path_` means the profile is in use, and `Save` chooses its target by
 * that. A getter looks in the entries first, then asks the profile and remembers the answer.
 * Opening belongs before the first read or write, because a successful load replaces the entries.
 * There is no locking here.
 */
#include "core/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/Numbers.h"
#include "platform/AtomicFile.h"
#include "platform/EntryText.h"
#include "platform/Folders.h"

namespace kestra {

namespace {

// The separator records the type, so an integer and a string with the same section and key do not
// collide, and `Save` can tell them apart.
std::string IntName(const std::string& section, const std::string& key) { return section + ":" + key; }
std::string StringName(const std::string& section, const std::string& key) { return section + "." + key; }

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<ProfileStore> profile)
    : profile_(profile ? std::move(profile) : std::make_unique<ProfileStore>()) {
  // The handler captures `this`, so it must not outlive the object; the destructor takes it off
  // again.
  profile_->SetFailureHandler(
      [this](const std::string& path, const std::error_code& error) { TellSaveFailure(path, error); });
}

SettingsStore::~SettingsStore() {
  Save();
  // Removed only after the last save, so that a failure there is still told.
  profile_->SetFailureHandler({});
}

void SettingsStore::TellSaveFailure(const std::string& path, const std::error_code& error) {
  // Only the first failure is told; otherwise each later save to the same bad place would repeat
  // the message.
  if (saveFailureTold_) return;
  saveFailureTold_ = true;
  std::string text = "Settings could not be saved to " + path;
  if (error) text += ": " + error.message();
  if (saveFailureHandler_) {
    saveFailureHandler_(text);
  } else {
    std::fprintf(stderr, "kestra: %s\n", text.c_str());
  }
}

void SettingsStore::OpenForProgram(const std::string& fileName, const std::string& programFolder,
                                   const std::string& userFolder) {
  if (!path_.empty()) return;
  // A program run from its build folder keeps its settings right there, without a user copy.
  if (IsBuildOutputFolder(programFolder)) {
    Open(fileName, programFolder);
    return;
  }
  const std::string folder = WithTrailingSlash(userFolder);
  // A folder that cannot be made leaves the store on the profile, as a file that cannot be
  // opened does.
  if (!MakeFolders(folder)) return;
  const std::string userFile = folder + fileName;
  struct stat info {};
  // Only a name that does not exist is seeded. `lstat` does not follow links, so even a link to
  // nowhere counts as present and is left alone.
  if (::lstat(userFile.c_str(), &info) != 0 && errno == ENOENT) {
    std::string seed;
    // The first run starts from the settings beside the program; if there are none, `Load` makes
    // an empty file.
    if (ReadWholeFile(WithTrailingSlash(programFolder) + fileName, seed)) WriteFileAtomically(userFile, seed);
  }
  Open(fileName, folder);
}

void SettingsStore::Open(const std::string& fileName, const std::string& folder) {
  if (!path_.empty()) return;
  std::string fullPath = (folder.empty() ? ProgramFolder() : WithTrailingSlash(folder)) + fileName;
  // Set only on success, since a filled `path_` both sends saves to the file and makes later opens
  // do nothing.
  if (Load(fullPath)) path_ = fullPath;
}

bool SettingsStore::Load(const std::string& fullPath) {
  // A missing file becomes an empty one we can save into; a folder we cannot write to still
  // reads its file. Anything but a regular file (a FIFO, a device) is not used at all.
  std::string bytes;
  std::error_code error;
  if (!ReadWholeFile(fullPath, bytes, error)) {
    if (error != std::errc::no_such_file_or_directory) return false;
    // `O_EXCL` makes this fail if the name has appeared since the read, rather than open a file
    // whose content was not loaded.
    int fd = ::open(fullPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
  }
  // Reached only when the file was read or created, so a failed load leaves the entries as they
  // were.
  entries_.clear();
  for (auto& [name, value] : ParseEntryText(bytes)) entries_[name] = value;
  return true;
}

bool SettingsStore::Save() {
  if (!path_.empty()) {
    std::error_code error;
    if (WriteFileAtomically(path_, FormatEntryText(entries_), error)) return true;
    TellSaveFailure(path_, error);
    return false;
  }
  for (const auto& [name, value] : entries_) {
    // Names are split at the first separator: "A.B" goes out as a string, "A:B" with value "5" as
    // the integer 5. An integer entry whose text is no number is skipped.
    if (size_t dot = name.find('.'); dot != std::string::npos) {
      profile_->WriteString(name.substr(0, dot), name.substr(dot + 1), value);
    } else if (size_t colon = name.find(':'); colon != std::string::npos) {
      int number = 0;
      if (TryParseInt(value, number)) profile_->WriteInt(name.substr(0, colon), name.substr(colon + 1), number);
    }
  }
  // A failed profile write is told by the profile's own failure handler.
  profile_->Flush();
  return true;
}

int SettingsStore::GetInt(const std::string& section, const std::string& key, int defaultValue) {
  auto it = entries_.find(IntName(section, key));
  int value = 0;
  // An entry that does not parse as a number is treated like a missing one and is overwritten
  // below.
  if (it != entries_.end() && TryParseInt(it->second, value)) return value;
  value = profile_->GetInt(section, key, defaultValue);
  // Remembered with the save deferred, so reading a setting does not write to disk; the value,
  // even a default, goes out with the next `Save`.
  SetInt(section, key, value, true);
  return value;
}

void SettingsStore::SetInt(const std::string& section, const std::string& key, int value, bool deferSave) {
  entries_[IntName(section, key)] = std::to_string(value);
  if (!deferSave) Save();
}

std::string SettingsStore::GetString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
  auto it = entries_.find(StringName(section, key));
  // An empty stored string counts as a value and is returned, not replaced by the default.
  if (it != entries_.end()) return it->second;
  std::string value = profile_->GetString(section, key, defaultValue);
  SetString(section, key, value, true);
  return value;
}

void SettingsStore::SetString(const std::string& section, const std::string& key,
                              const std::string& value, bool deferSave) {
  entries_[StringName(section, key)] = value;
  // Without `deferSave` the whole store is written for each change; callers setting several values
  // can defer all but the last.
  if (!deferSave) Save();
}

}  // namespace kestra
