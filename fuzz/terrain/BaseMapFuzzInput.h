#pragma once
#include <cstdint>
#include <string>

// One fuzz input: a mode byte (bit 0: high-resolution file, bit 1: reseal the checksums after
// mutation so that the reader gets past them), the map file's length (u32, little-endian),
// the map file and then its elevation companion.
namespace kestra::fuzz {

inline std::string PackInput(bool hiRes, bool reseal, const std::string& map, const std::string& elevation) {
  std::string out(1, static_cast<char>((hiRes ? 1 : 0) | (reseal ? 2 : 0)));
  uint32_t n = static_cast<uint32_t>(map.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(n >> (8 * i)));
  return out + map + elevation;
}

}  // namespace kestra::fuzz
