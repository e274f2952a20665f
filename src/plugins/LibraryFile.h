#pragma once
#include <string>

#include "platform/UniqueFd.h"

namespace kestra {

// A plug-in library opened for loading, after the checks that keep code others could have
// changed out of the program: the file must be "<folder>/lib<fileName>.so", a regular file,
// writable neither by its group nor by every user, in a folder every user cannot write to,
// and a symbolic link there may only lead to a file inside the same folder. The runner
// loads the descriptor itself, so the file checked is the file loaded.
struct LibraryFile {
  UniqueFd fd;        // open for reading when the checks passed
  std::string path;   // "<folder>/lib<fileName>.so"
  bool missing = false;  // there is no such file: the feature is simply not installed
  std::string problem;   // why the file is refused (or, when missing, the system's reason)

  static LibraryFile Open(const std::string& folder, const std::string& fileName);
};

}  // namespace kestra
