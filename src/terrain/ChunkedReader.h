#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ReadOnlyFile.h"

namespace kestra {

// Bounds-checked reads of one file through a window of consecutive bytes, so that the many
// small reads of a section walk (record, vertex count, vertices, the next record's vertices)
// cost one system call per window instead of one each. One reader per thread.
class ChunkedReader {
 public:
  explicit ChunkedReader(const ReadOnlyFile& file, size_t window = 64 * 1024);

  int64_t Size() const { return file_.Size(); }
  // True only when all `length` bytes at `offset` lie inside the file and were read.
  bool Read(int64_t offset, void* out, size_t length);
  bool ReadU32(int64_t offset, uint32_t& value);

 private:
  const ReadOnlyFile& file_;
  std::vector<unsigned char> window_;
  int64_t start_ = -1;
  size_t filled_ = 0;
};

}  // namespace kestra
