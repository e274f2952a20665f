#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace kestra {

// Little-endian fields from a byte buffer the caller has already bounds-checked.
inline uint16_t LoadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LoadU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t LoadI32(const unsigned char* p) { return static_cast<int32_t>(LoadU32(p)); }
inline float LoadF32(const unsigned char* p) { return std::bit_cast<float>(LoadU32(p)); }

}  // namespace kestra
