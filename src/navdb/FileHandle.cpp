/*
 * Opens a database file and builds a separate paged reader over it.
 */
#include "navdb/FileHandle.h"

namespace kestra {
namespace {

constexpr size_t kOwnPages = 32;

}  // namespace

// Reader() dereferences reader_, so it may be called only after an Open that returned true.
bool FileHandle::Open(const std::string& path) {
  if (!file_.Open(path)) return false;
  reader_ = std::make_unique<PagedReader>(file_, kOwnPages);
  return true;
}

}  // namespace kestra
