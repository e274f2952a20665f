/*
 * Keeps a short list of paths in memory and mirrors it to the profile. The constructor reads the
 * list once; after that each Add or Remove edits the vector and then calls Store, which writes,
 * flushes and notifies.
 */
#include "app/RecentFileList.h"

#include <algorithm>

namespace kestra {

namespace {
constexpr const char* kSection = "Recent File List";
// Profile keys count from 1, so index 0 is "File1".
std::string KeyOf(size_t i) { return "File" + std::to_string(i + 1); }
}  // namespace

RecentFileList::RecentFileList(ProfileStore& profile) : profile_(profile) {
  for (size_t i = 0; i < kSize; ++i) {
    std::string file = profile_.GetString(kSection, KeyOf(i), "");
    // Empty entries are skipped, which closes gaps: with File1 empty and File2 set, File2's path
    // becomes the first in the list.
    if (!file.empty()) files_.push_back(file);
  }
}

void RecentFileList::Add(const std::string& path) {
  // Removing the path first keeps it unique. From a, b, c, d, adding c gives c, a, b, d; adding a
  // new e gives e, a, b, c, and d drops out.
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  files_.insert(files_.begin(), path);
  if (files_.size() > kSize) files_.resize(kSize);
  Store();
}

void RecentFileList::Remove(const std::string& path) {
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  Store();
}

void RecentFileList::Store() {
  // All four keys are written each time, with "" for the unused ones; otherwise a removed file
  // would come back at the next start.
  for (size_t i = 0; i < kSize; ++i) profile_.WriteString(kSection, KeyOf(i), i < files_.size() ? files_[i] : "");
  profile_.Flush();
  // Called last, so the listener sees the finished list, already written to the profile.
  if (onChange_) onChange_();
}

}  // namespace kestra
