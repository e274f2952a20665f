#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "platform/Mutex.h"

namespace kestra {

// Bounds-checked reads of an open database file through a cache of 2 KiB pages, so that a
// look-up costs system calls only for pages not read lately (a system call costs more than a
// whole binary search in memory). The cache is bounded (slots x 2 KiB, each page allocated on
// first use); several threads may read at once.
class PagedReader {
 public:
  static constexpr size_t kPageSize = 2048;

  PagedReader(const ReadOnlyFile& file, size_t slots);
  PagedReader(const PagedReader&) = delete;
  PagedReader& operator=(const PagedReader&) = delete;

  int64_t Size() const { return file_.Size(); }
  // True only when all `length` bytes at `offset` lie inside the file and were read.
  bool Read(uint64_t offset, void* out, size_t length) const;
  // Up to `length` bytes at `offset` (fewer at the end of the file); the count read.
  size_t ReadSome(uint64_t offset, void* out, size_t length) const;
  // Forgets every cached page (after the file was written).
  void Invalidate();

 private:
  struct Page {
    int64_t number = -1;
    size_t size = 0;
    std::unique_ptr<uint8_t[]> bytes;
  };
  const ReadOnlyFile& file_;
  mutable Mutex lock_;
  mutable std::vector<Page> pages_ KESTRA_GUARDED_BY(lock_);
};

}  // namespace kestra
