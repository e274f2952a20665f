#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "platform/ProfileStore.h"

namespace kestra {

// All persistent options: entries keyed "Section:Key" (integers) and "Section.Key" (strings),
// loaded from kestra.ini beside the program and written back to it. Without a usable file the
// store works against the per-user profile; entries missing from the file are fetched from
// the profile once and cached, so the next save writes them to the file.
// Used from the user-interface thread only.
class SettingsStore {
 public:
  // `profile` null means the user's own profile.ini.
  explicit SettingsStore(std::unique_ptr<ProfileStore> profile = nullptr);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Loads `fileName` from `folder` (default: the program's folder) when no file is in use yet.
  void Open(const std::string& fileName, const std::string& folder = {});
  // Loads the program's own `fileName`. A copy run from its build folder keeps it beside
  // itself; an installed copy, whose folder is not the user's to write, keeps it in
  // `userFolder` (created when missing), seeded from the program folder's file the first time.
  void OpenForProgram(const std::string& fileName, const std::string& programFolder,
                      const std::string& userFolder);
  // Reads the file, creating it empty when missing; false when it cannot be opened.
  bool Load(const std::string& fullPath);
  // Writes every entry: to the file (replaced atomically) or, without one, to the profile.
  // False when the file cannot be written; the entries stay in memory, and the first failure
  // of the run is told (see SetSaveFailureHandler).
  bool Save();

  // Who tells the pilot, once per run, that the settings (kestra.ini or the profile) could not
  // be saved: "Settings could not be saved to PATH: REASON". Without one it goes to the error
  // output.
  using SaveFailureHandler = std::function<void(const std::string& text)>;
  void SetSaveFailureHandler(SaveFailureHandler handler) { saveFailureHandler_ = std::move(handler); }

  int GetInt(const std::string& section, const std::string& key, int defaultValue);
  void SetInt(const std::string& section, const std::string& key, int value, bool deferSave);
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue);
  void SetString(const std::string& section, const std::string& key, const std::string& value,
                 bool deferSave);

  const std::string& Path() const { return path_; }
  // The per-user profile behind the store (also home of the recent-file list).
  ProfileStore& Profile() { return *profile_; }
  const std::map<std::string, std::string>& Entries() const { return entries_; }

 private:
  std::string path_;
  std::map<std::string, std::string> entries_;
  std::unique_ptr<ProfileStore> profile_;
  SaveFailureHandler saveFailureHandler_;
  bool saveFailureTold_ = false;

  void TellSaveFailure(const std::string& path, const std::error_code& error);
};

}  // namespace kestra
