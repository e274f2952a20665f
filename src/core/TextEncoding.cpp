/*
 * Narrows text chunk by chunk, each judged on its own, so one input may mix both forms.
 */
#include "core/TextEncoding.h"

namespace kestra {

namespace {

// Even, so a two-byte character starting at an even offset is never split between chunks.
constexpr size_t kChunk = 1024;

bool IsTwoByteChunk(std::string_view chunk, bool& bom) {
  bom = chunk.size() >= 2 && static_cast<unsigned char>(chunk[0]) == 0xFF &&
        static_cast<unsigned char>(chunk[1]) == 0xFE;
  if (bom) return true;
  // An odd length cannot be whole pairs, so such a chunk is kept as single bytes.
  if (chunk.empty() || chunk.size() % 2 != 0) return false;
  for (size_t i = 1; i < chunk.size(); i += 2)
    if (chunk[i] != '\0') return false;
  return true;
}

}  // namespace

std::string NarrowTwoByteText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t start = 0; start < bytes.size(); start += kChunk) {
    std::string_view chunk = bytes.substr(start, kChunk);
    bool bom = false;
    if (!IsTwoByteChunk(chunk, bom)) {
      text.append(chunk);
      continue;
    }
    for (size_t i = bom ? 2 : 0; i < chunk.size(); i += 2) text += chunk[i];
  }
  return text;
}

}  // namespace kestra
