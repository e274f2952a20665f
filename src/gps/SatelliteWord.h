#pragma once
#include <cstdint>

namespace kestra {

// One satellite of the satellite table packed in 32 bits: bits 0-6 PRN, bit 7 used in the
// last fix, bits 8-15 signal-to-noise ratio, bits 16-24 azimuth, bits 25-31 elevation (91:
// not given). 0 is an empty slot. Each value is cut to its bits so that an out-of-range
// number from a receiver cannot spill into its neighbours.
struct SatelliteWord {
  static constexpr int kNoElevation = 91;

  static constexpr uint32_t Pack(int prn, bool used, int snr, int azimuth, int elevation) {
    uint32_t word = static_cast<uint32_t>(elevation) & 0x7Fu;
    word = (word << 9) | (static_cast<uint32_t>(azimuth) & 0x1FFu);
    word = (word << 8) | (static_cast<uint32_t>(snr) & 0xFFu);
    word = (word << 8) | (static_cast<uint32_t>(prn) & 0x7Fu) | (used ? 0x80u : 0u);
    return word;
  }
  static constexpr int Prn(uint32_t w) { return static_cast<int>(w & 0x7Fu); }
  static constexpr bool Used(uint32_t w) { return (w & 0x80u) != 0; }
  static constexpr int Snr(uint32_t w) { return static_cast<int>((w >> 8) & 0xFFu); }
  static constexpr int Azimuth(uint32_t w) { return static_cast<int>((w >> 16) & 0x1FFu); }
  static constexpr int Elevation(uint32_t w) { return static_cast<int>(w >> 25); }
};

}  // namespace kestra
