#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// Wildcard match of a file name, '*' and '?', ignoring letter case as the data folders always
// have ("*.ng2" finds "A.NG2"). "*.*" matches every name, with or without a dot.
bool WildcardMatch(std::string_view pattern, std::string_view name);

struct DirectoryEntry {
  std::string name;
  bool isFolder = false;
};

// The entries of `folder` whose names match `pattern` ("." and ".." excluded), sorted by name
// ignoring case. Empty when the folder cannot be read.
std::vector<DirectoryEntry> ListDirectory(const std::string& folder, std::string_view pattern);

}  // namespace kestra
