/*
 * Runs a message through a 256-entry table built at compile time, one step for each byte.
 */
#include "traffic/Gdl90Crc.h"

#include <array>

namespace kestra {

namespace {

constexpr std::array<uint16_t, 256> kTable = [] {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ ((crc & 0x8000) != 0 ? 0x1021 : 0);
    table[i] = static_cast<uint16_t>(crc);
  }
  return table;
}();

}  // namespace

uint16_t Gdl90Crc(std::span<const uint8_t> message) {
  unsigned crc = 0;
  // The mask keeps `crc >> 8` a valid table index. An empty message gives 0.
  for (uint8_t byte : message) crc = (kTable[crc >> 8] ^ (crc << 8) ^ byte) & 0xFFFF;
  return static_cast<uint16_t>(crc);
}

}  // namespace kestra
