/*
 * Serves small reads from a buffered window that starts at the last offset it did not hold, which
 * suits walking forward through a file. Reads longer than the window go straight to the file and
 * leave it unchanged.
 */
#include "terrain/ChunkedReader.h"

#include <cstring>

#include "terrain/LittleEndian.h"

namespace kestra {

ChunkedReader::ChunkedReader(const ReadOnlyFile& file, size_t window) : file_(file), window_(window) {}

bool ChunkedReader::Read(int64_t offset, void* out, size_t length) {
  // Comparing with the bytes left after the offset avoids a sum that could overflow.
  if (offset < 0 || offset > file_.Size() || length > static_cast<uint64_t>(file_.Size() - offset)) {
    return false;
  }
  if (length > window_.size()) return file_.ReadExact(offset, out, length);
  bool inside = start_ >= 0 && offset >= start_ &&
                static_cast<uint64_t>(offset - start_) + length <= filled_;
  if (!inside) {
    int64_t n = file_.ReadAt(offset, window_.data(), window_.size());
    // A partly filled window is normal near the file's end. On failure it is marked empty, as its
    // old bytes may be overwritten.
    if (n < 0 || static_cast<uint64_t>(n) < length) {
      start_ = -1;
      filled_ = 0;
      return false;
    }
    start_ = offset;
    filled_ = static_cast<size_t>(n);
  }
  std::memcpy(out, window_.data() + (offset - start_), length);
  return true;
}

bool ChunkedReader::ReadU32(int64_t offset, uint32_t& value) {
  unsigned char bytes[4];
  if (!Read(offset, bytes, sizeof bytes)) return false;
  value = LoadU32(bytes);
  return true;
}

}  // namespace kestra
