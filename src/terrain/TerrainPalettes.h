#pragma once
#include <climits>

#include "terrain/TerrainRamp.h"

namespace kestra {

// The absolute and relative terrain palettes of one map frame. The relative palette paints
// the ramp steps from 1000 ft below the aircraft in the warning colour and those from 500 ft
// below and higher in the danger colour; it is rebuilt only when the aircraft's altitude
// moves into another ramp step.
class TerrainPalettes {
 public:
  TerrainPalettes(const Palette& absolute, int maxElevationFt, Rgb warning, Rgb danger);

  const Palette& Absolute() const { return absolute_; }
  int Step() const { return step_; }
  // The palette for the page bitmap: absolute for an unknown altitude (INT_MIN), a frame
  // without base map or one lower than 223 ft; relative otherwise.
  const Palette& GetTerrainPalette(int altitudeFt, bool hasBaseMap = true);
  // A new absolute palette (scheme change) makes the relative one stale.
  void SetAbsolute(const Palette& absolute);
  // How often the relative palette was built, for the frame's statistics and tests.
  int RelativeBuilds() const { return builds_; }

 private:
  static constexpr int kNoBand = -1;

  Palette absolute_;
  Palette relative_;
  int step_;
  Rgb warning_;
  Rgb danger_;
  int band_ = kNoBand;
  int builds_ = 0;
};

}  // namespace kestra
