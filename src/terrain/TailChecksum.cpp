/*
 * Reads a file's closing bytes into a stack buffer and folds them into one number.
 */
#include "terrain/TailChecksum.h"

#include "terrain/MapFormat.h"

namespace kestra {

uint32_t TailChecksum(std::string_view lastBytes) {
  uint32_t s = 0;
  // Order counts: bytes 1, 2 give 2, then (2 + 2) * 2 = 8.
  for (unsigned char b : lastBytes) s = (s + b) * 2u;
  return s;
}

std::optional<uint32_t> FileTailChecksum(const ReadOnlyFile& file) {
  char tail[mapformat::kChecksumSpan];
  // The size is tested first so that the read offset cannot fall below zero.
  if (file.Size() < mapformat::kChecksumSpan ||
      !file.ReadExact(file.Size() - mapformat::kChecksumSpan, tail, sizeof tail)) {
    return std::nullopt;
  }
  return TailChecksum(std::string_view(tail, sizeof tail));
}

}  // namespace kestra
