/*
 * Works out where the program, its shared data, the user's documents and the per-user files lie,
 * using /proc/self/exe, the XDG variables and HOME. Overrides kept in one process-wide object
 * under a mutex come first for the program and documents folders, and the shared folder follows
 * the program folder. Answers are computed afresh on each call, so a new override takes effect at
 * the next one.
 */
#include "platform/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Mutex.h"

namespace kestra {

namespace {

struct FolderOverrides {
  Mutex mutex;
  std::optional<std::string> program KESTRA_GUARDED_BY(mutex);
  // Outer empty means no override; inner empty means an override that says there is no documents
  // folder.
  std::optional<std::optional<std::string>> documents KESTRA_GUARDED_BY(mutex);
};

FolderOverrides& Overrides() {
  // Built on first use, which C++ makes thread-safe, so it is ready even for a caller running
  // during static initialisation.
  static FolderOverrides overrides;
  return overrides;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

// Reads XDG_DOCUMENTS_DIR="$HOME/Docs" from user-dirs.dirs, with $HOME expanded.
std::optional<std::string> XdgDocumentsFolder() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string base = (configHome && *configHome) ? configHome : HomeFolder() + "/.config";
  std::string text;
  if (!ReadWholeFile(base + "/user-dirs.dirs", text, int64_t{1} << 20)) return std::nullopt;
  std::istringstream in(text);
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    // Matches only at the start of a line, so a line commented out with '#' is passed over. The
    // first match decides.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // Five is the length of "$HOME": with HOME=/home/u, "$HOME/Docs" becomes "/home/u/Docs".
    if (value.rfind("$HOME", 0) == 0) value = HomeFolder() + value.substr(5);
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::string WithTrailingSlash(std::string folder) {
  // An empty name stays empty, since adding a slash would turn it into the root folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string ProgramFolder() {
  {
    FolderOverrides& overrides = Overrides();
    MutexLock lock(overrides.mutex);
    if (overrides.program) return WithTrailingSlash(*overrides.program);
  }
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "./";
  return WithTrailingSlash(exe.parent_path().string());
}

std::optional<std::string> SharedDataFolder() {
  std::error_code error;
  // Resolves the "..", so /opt/bin/ leads to /opt/share/kestra. Missing parts are no error here,
  // which is why the folder's existence is tested separately.
  std::filesystem::path shared = std::filesystem::weakly_canonical(ProgramFolder() + "../share/kestra", error);
  if (error || !IsFolder(shared.string())) return std::nullopt;
  return WithTrailingSlash(shared.string());
}

std::optional<std::string> DocumentsFolder() {
  {
    FolderOverrides& overrides = Overrides();
    MutexLock lock(overrides.mutex);
    if (overrides.documents) {
      const auto& folder = *overrides.documents;
      if (!folder) return std::nullopt;
      return WithTrailingSlash(*folder);
    }
  }
  // The lock is released by now, so reading the disk does not hold up other threads asking for an
  // override.
  std::string home = HomeFolder();
  if (auto xdg = XdgDocumentsFolder()) {
    // Trailing slashes go before the comparison, so that "$HOME/" is recognised as the home
    // folder; a lone "/" is kept.
    std::string folder = *xdg;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // user-dirs.dirs names the home folder itself to say "no documents folder".
    if (folder != home && IsFolder(folder)) return WithTrailingSlash(folder);
  }
  if (!home.empty() && IsFolder(home + "/Documents")) return home + "/Documents/";
  return std::nullopt;
}

std::string UserConfigFolder() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // A variable set to an empty string counts as unset.
  std::string base = (configHome && *configHome) ? configHome : HomeFolder() + "/.config";
  return WithTrailingSlash(base) + "kestra/";
}

std::string UserDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::string base = (dataHome && *dataHome) ? dataHome : HomeFolder() + "/.local/share";
  return WithTrailingSlash(base) + "kestra/";
}

bool IsBuildOutputFolder(const std::string& programFolder) {
  std::error_code error;
  // For build/bin/ this looks at build/CMakeCache.txt. With the error argument a failed lookup
  // gives false instead of throwing.
  return std::filesystem::is_regular_file(WithTrailingSlash(programFolder) + "../CMakeCache.txt", error);
}

void OverrideProgramFolder(std::optional<std::string> folder) {
  FolderOverrides& overrides = Overrides();
  MutexLock lock(overrides.mutex);
  overrides.program = std::move(folder);
}

void OverrideDocumentsFolder(std::optional<std::optional<std::string>> folder) {
  FolderOverrides& overrides = Overrides();
  MutexLock lock(overrides.mutex);
  overrides.documents = std::move(folder);
}

bool MakeFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Judged by the result, because create_directories also returns false when the folder was
  // already there.
  return IsFolder(folder);
}

}  // namespace kestra
