#pragma once
#include <cstdint>

namespace kestra {

// One display colour. Stored files and the scheme table speak the Windows form 0x00BBGGRR
// ("COLORREF"); the conversions keep that form at the edges only.
struct RgbColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  static constexpr RgbColor FromColorRef(uint32_t ref) {
    return {static_cast<uint8_t>(ref & 0xFF), static_cast<uint8_t>((ref >> 8) & 0xFF),
            static_cast<uint8_t>((ref >> 16) & 0xFF)};
  }
  constexpr uint32_t ToColorRef() const {
    return uint32_t{red} | (uint32_t{green} << 8) | (uint32_t{blue} << 16);
  }
  // 0x00RRGGBB, the order of a palette quad read as a little-endian word.
  constexpr uint32_t ToRgb() const {
    return (uint32_t{red} << 16) | (uint32_t{green} << 8) | uint32_t{blue};
  }
  friend constexpr bool operator==(const RgbColor&, const RgbColor&) = default;
};

}  // namespace kestra
