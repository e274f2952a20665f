/*
 * Takes the last component of a path; one ending in "/" gives an empty name.
 */
#include "core/PathName.h"

namespace kestra {

std::string BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace kestra
