/*
 * Lists a folder by filtering its names through fnmatch, working out which entries are folders,
 * and sorting the result, since readdir promises no order.
 */
#include "platform/DirectoryListing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <strings.h>

namespace kestra {

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Answered before fnmatch, which would demand a dot for "*.*" and so miss a name like "README".
  if (pattern == "*.*" || pattern == "*") return true;
  std::string p(pattern), n(name);
  return ::fnmatch(p.c_str(), n.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<DirectoryEntry> ListDirectory(const std::string& folder, std::string_view pattern) {
  std::vector<DirectoryEntry> entries;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) return entries;
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (dirent* entry = ::readdir(dir.get())) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!WildcardMatch(pattern, name)) continue;
    bool isFolder = entry->d_type == DT_DIR;
    // Some file systems report no type, and a link's own type says nothing of its target. stat
    // follows the link, so a link to a folder counts as a folder and a dangling one does not.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat st {};
      isFolder = ::stat((prefix + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({std::string(name), isFolder});
  }
  std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    int c = ::strcasecmp(a.name.c_str(), b.name.c_str());
    // Names that differ only in case, such as "A.ng2" and "a.ng2", fall back to byte order so that
    // the result is always the same.
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return entries;
}

}  // namespace kestra
