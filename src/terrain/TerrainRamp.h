#pragma once
#include <array>
#include <cstdint>

namespace kestra {

// Terrain is drawn as ramp indices: the map bitmap stores 32 + i for an elevation band of
// ramp step i, and only the palette decides the colours shown.
inline constexpr int kRampSteps = 223;
inline constexpr int kRampFirstEntry = 32;
inline constexpr int kRampLastEntry = kRampFirstEntry + kRampSteps - 1;  // 254

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// A palette entry as the bitmap stores it: blue, green, red, zero.
struct RgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
  friend constexpr bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

using Palette = std::array<RgbQuad, 256>;

constexpr RgbQuad ToQuad(Rgb c) { return {c.blue, c.green, c.red, 0}; }
// The absolute palette: the 256 colours of the map palette as bitmap entries.
Palette MakePalette(const std::array<Rgb, 256>& colours);

// Feet per ramp step for a frame's maximum elevation: M / 223 (0 below 223 ft).
int RampStep(int maxElevationFt);
// Ramp step 0 ... 222 of an elevation. A step below 1 (a frame lower than 223 ft) counts as
// one foot per step, so low relief keeps its lowest colours and nothing divides by zero.
int RampIndex(int elevationFt, int step);

// The drawing colour of elevation bands: grey (v, v, v) with v = 32 + ramp index, since the
// map bitmap is drawn with an identity grey palette. Keeps its last answer, as neighbouring
// bands are mostly drawn at the same elevation.
class RampColour {
 public:
  explicit RampColour(int maxElevationFt) : step_(RampStep(maxElevationFt)) {}
  Rgb operator()(int elevationFt);

 private:
  int step_;
  int lastElevation_ = -1;
  Rgb last_;
  bool cached_ = false;
};

}  // namespace kestra
