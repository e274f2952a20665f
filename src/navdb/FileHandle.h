#pragma once
#include <memory>
#include <string>

#include "navdb/PagedReader.h"
#include "platform/ReadOnlyFile.h"

namespace kestra {

// A read handle of its own on a database file, for a search on another thread.
class FileHandle {
 public:
  bool Open(const std::string& path);
  const PagedReader& Reader() const { return *reader_; }

 private:
  ReadOnlyFile file_;
  std::unique_ptr<PagedReader> reader_;
};

}  // namespace kestra
