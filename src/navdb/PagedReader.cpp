/*
 * Serves byte ranges of a file from a page cache in which each page has one possible slot. Read
 * checks the whole range, then sends short runs through ReadSome and long ones straight to the
 * file. ReadSome holds the lock while it copies and loads pages. After the file is written,
 * Invalidate must run before the next read, or old bytes may come back.
 */
#include "navdb/PagedReader.h"

#include <cstring>

namespace kestra {

PagedReader::PagedReader(const ReadOnlyFile& file, size_t slots) : file_(file), pages_(slots ? slots : 1) {}

bool PagedReader::Read(uint64_t offset, void* out, size_t length) const {
  int64_t size = file_.Size();
  // Subtracting the offset from the size, instead of adding offset and length, cannot overflow.
  if (size < 0 || offset > static_cast<uint64_t>(size) ||
      length > static_cast<uint64_t>(size) - offset) {
    return false;
  }
  // Large runs (whole obstacle buckets, checksums) would only flush the cache.
  if (length >= 4 * kPageSize) return file_.ReadExact(static_cast<int64_t>(offset), out, length);
  return ReadSome(offset, out, length) == length;
}

size_t PagedReader::ReadSome(uint64_t offset, void* out, size_t length) const {
  auto* target = static_cast<uint8_t*>(out);
  size_t done = 0;
  MutexLock guard(lock_);
  while (done < length) {
    uint64_t at = offset + done;
    int64_t number = static_cast<int64_t>(at / kPageSize);
    // Fibonacci hashing spreads neighbouring pages of different areas over the slots.
    size_t slot = static_cast<size_t>((static_cast<uint64_t>(number) * 0x9E3779B97F4A7C15ull) >> 32) %
                  pages_.size();
    Page& page = pages_[slot];
    if (page.number != number) {
      if (!page.bytes) page.bytes = std::make_unique<uint8_t[]>(kPageSize);
      int64_t got = file_.ReadAt(number * static_cast<int64_t>(kPageSize), page.bytes.get(),
                                 kPageSize);
      if (got <= 0) {
        // The failed read may have changed the buffer, so the slot must not keep its earlier page
        // number.
        page.number = -1;
        break;
      }
      page.number = number;
      page.size = static_cast<size_t>(got);
    }
    size_t inPage = static_cast<size_t>(at % kPageSize);
    // The last page may be short: in a 3000-byte file page 1 holds 952 bytes, so offset 3000 stops
    // here.
    if (inPage >= page.size) break;
    size_t take = std::min(length - done, page.size - inPage);
    std::memcpy(target + done, page.bytes.get() + inPage, take);
    done += take;
  }
  return done;
}

void PagedReader::Invalidate() {
  MutexLock guard(lock_);
  for (Page& page : pages_) page.number = -1;
}

}  // namespace kestra
