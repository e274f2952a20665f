#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/DirectoryListing.h"

namespace kestra {

// The entries of one folder that match a pattern, one at a time. Without a pattern only
// sub-folders are listed.
class DirectoryWalker {
 public:
  DirectoryWalker(std::string folder, std::optional<std::string> pattern = std::nullopt);
  // The next entry: its full path (fullPath) or bare name; false when there are no more.
  bool Next(std::string& out, bool fullPath);

 private:
  std::string folder_;
  std::string pattern_;
  bool foldersOnly_;
  bool started_ = false;
  std::vector<DirectoryEntry> entries_;
  size_t next_ = 0;
};

// Walks the data folders in order for files matching a pattern. A name found in an earlier
// folder hides the same name (ignoring case) in later ones; names starting with "_" are
// never returned.
class FileFinder {
 public:
  // Over the data search path.
  explicit FileFinder(std::string pattern);
  // Over an explicit ";"-separated list of folders.
  FileFinder(const std::string& searchPath, std::string pattern);

  bool Next(std::string& out, bool fullPath);
  // The folders still to visit, each ending in "/".
  const std::deque<std::string>& PendingFolders() const { return folders_; }

 private:
  std::deque<std::string> folders_;
  std::string pattern_;
  std::set<std::string> returned_;
  std::unique_ptr<DirectoryWalker> walker_;
};

}  // namespace kestra
