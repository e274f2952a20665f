/*
 * Lists matching files across several folders as if they were one. `FileFinder` splits the search
 * path into a queue and opens a `DirectoryWalker` on one folder at a time, moving on when that
 * walker runs dry. The set of returned names lasts for the finder's whole life, which is what
 * makes folder order decide between equal names.
 */
#include "core/FileFinder.h"

#include <algorithm>

#include "core/DataFolders.h"
#include "core/PathName.h"
#include "core/TextCase.h"
#include "platform/Folders.h"

namespace kestra {

DirectoryWalker::DirectoryWalker(std::string folder, std::optional<std::string> pattern)
    : folder_(WithTrailingSlash(std::move(folder))),
      pattern_(pattern.value_or("*.*")),
      foldersOnly_(!pattern.has_value()) {}

bool DirectoryWalker::Next(std::string& out, bool fullPath) {
  if (!started_) {
    // The folder is read once, at the first call; later calls only step through that list.
    started_ = true;
    entries_ = ListDirectory(folder_, pattern_);
  }
  while (next_ < entries_.size()) {
    const DirectoryEntry& entry = entries_[next_++];
    if (foldersOnly_ && !entry.isFolder) continue;
    out = fullPath ? folder_ + entry.name : entry.name;
    return true;
  }
  out.clear();
  return false;
}

FileFinder::FileFinder(std::string pattern) : FileFinder(DataSearchPath(), std::move(pattern)) {}

FileFinder::FileFinder(const std::string& searchPath, std::string pattern) : pattern_(std::move(pattern)) {
  size_t start = 0;
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(';', start);
    if (end == std::string::npos) end = searchPath.size();
    // Empty pieces are skipped, so "a/;;b" queues "a/" and "b/".
    if (end > start) folders_.push_back(WithTrailingSlash(searchPath.substr(start, end - start)));
    start = end + 1;
  }
}

bool FileFinder::Next(std::string& out, bool fullPath) {
  for (;;) {
    while (walker_) {
      std::string entry;
      if (!walker_->Next(entry, true)) {
        walker_.reset();
        break;
      }
      std::string name = AsciiLower(BaseName(entry));
      // The set holds lower-case names, and a failed insert means that an earlier entry already
      // used this one.
      if (name.empty() || name.front() == '_' || !returned_.insert(name).second) continue;
      out = fullPath ? entry : BaseName(entry);
      return true;
    }
    if (folders_.empty()) {
      out.clear();
      return false;
    }
    walker_ = std::make_unique<DirectoryWalker>(folders_.front(), pattern_);
    // The folder leaves the queue as its walk begins, so `PendingFolders` does not include the one
    // being walked.
    folders_.pop_front();
  }
}

}  // namespace kestra
