#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ProfileStore.h"

namespace kestra {

// The last flight-plan files opened or saved, newest first, kept in the per-user profile
// (section "Recent File List", "File1" to "File4").
class RecentFileList {
 public:
  static constexpr size_t kSize = 4;
  explicit RecentFileList(ProfileStore& profile);

  const std::vector<std::string>& Files() const { return files_; }
  // Puts a file at the top (once; names compared exactly) and stores the list.
  void Add(const std::string& path);
  void Remove(const std::string& path);
  // Called after every change of the list (the menu that shows it rebuilds); empty for none.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void Store();
  ProfileStore& profile_;
  std::vector<std::string> files_;
  std::function<void()> onChange_;
};

}  // namespace kestra
