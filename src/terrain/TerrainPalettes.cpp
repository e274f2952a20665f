/*
 * Answers each palette request from one of two stored palettes. The relative one starts as a copy
 * of the absolute one and has its upper ramp entries overwritten, with the altitude's band as the
 * cache key.
 */
#include "terrain/TerrainPalettes.h"

#include <algorithm>
#include <cstdint>

namespace kestra {

TerrainPalettes::TerrainPalettes(const Palette& absolute, int maxElevationFt, Rgb warning, Rgb danger)
    : absolute_(absolute), relative_(absolute), step_(RampStep(maxElevationFt)), warning_(warning), danger_(danger) {}

void TerrainPalettes::SetAbsolute(const Palette& absolute) {
  absolute_ = absolute;
  // Bands are clamped to 0 or more, so kNoBand matches none and the next relative request
  // rebuilds.
  band_ = kNoBand;
}

const Palette& TerrainPalettes::GetTerrainPalette(int altitudeFt, bool hasBaseMap) {
  if (altitudeFt == INT_MIN || !hasBaseMap || step_ < 1) return absolute_;
  // 64-bit arithmetic: altitudes near the ends of the int range must not overflow.
  int64_t a = altitudeFt;
  int band = static_cast<int>(std::clamp<int64_t>(a / step_, 0, INT_MAX));
  if (band == band_) return relative_;
  band_ = band;
  ++builds_;
  relative_ = absolute_;
  // With step 10 and 1500 ft, danger is 100 and warn 50: entries 82 to 131 get the warning colour,
  // 132 to 254 the danger colour.
  int64_t danger = std::max<int64_t>(0, (a - 500) / step_);
  int64_t warn = std::max<int64_t>(0, (a - 1000) / step_);
  if (warn < danger) {
    int64_t end = std::min<int64_t>(danger, kRampSteps);
    for (int64_t i = warn; i < end; ++i) relative_[kRampFirstEntry + i] = ToQuad(warning_);
  }
  if (danger < kRampSteps) {
    for (int64_t i = kRampFirstEntry + danger; i <= kRampLastEntry; ++i) relative_[i] = ToQuad(danger_);
  }
  return relative_;
}

}  // namespace kestra
