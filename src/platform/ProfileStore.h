#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>

namespace kestra {

// The per-user profile: the fallback home of settings when kestra.ini cannot be used, and the
// recent-file list. One file, profile.ini in the user's configuration folder, in the line
// format of kestra.ini: integers as "Section:Key", strings as "Section.Key". The file is read
// at first use and written back by Flush() (and on destruction) atomically.
class ProfileStore {
 public:
  // `path` empty means UserConfigFolder() + "profile.ini".
  explicit ProfileStore(std::string path = {});
  ~ProfileStore();
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;

  int GetInt(const std::string& section, const std::string& key, int defaultValue);
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue);
  void WriteInt(const std::string& section, const std::string& key, int value);
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // Writes pending changes; false when the file could not be written (changes stay pending,
  // and the failure handler is told the path and the reason).
  bool Flush();
  using FailureHandler = std::function<void(const std::string& path, const std::error_code& error)>;
  void SetFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }

  const std::string& Path() const { return path_; }

 private:
  void LoadOnce();

  std::string path_;
  bool loaded_ = false;
  bool dirty_ = false;
  std::map<std::string, std::string> entries_;
  FailureHandler failureHandler_;
};

}  // namespace kestra
