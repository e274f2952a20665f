#pragma once
#include <array>
#include <cstddef>

#include "display/common/ColorTable.h"
#include "display/common/RgbColor.h"

namespace kestra {

// The 256 colours of a base-map bitmap, whose pixel values are palette indexes: fixed slots
// for the map's own colours, then an elevation ramp from "geo.land" to "geo.land.max".
// Built from the colour table whenever a frame is made; the terrain warnings change it later.
class MapPalette {
 public:
  static constexpr size_t kSize = 256;
  static constexpr int kBlack = 0;
  static constexpr int kBackground = 1;
  static constexpr int kGrid = 2;
  static constexpr int kFlightPlan = 3;
  static constexpr int kFlightPlanActive = 4;
  static constexpr int kTrack = 5;
  static constexpr int kAirport = 6;
  static constexpr int kVor = 7;
  static constexpr int kFix = 8;
  static constexpr int kNdb = 9;
  static constexpr int kNavaid = 10;
  static constexpr int kNavaidSelected = 11;
  static constexpr int kInfoBackground = 12;
  static constexpr int kInfoText = 13;
  static constexpr int kRunwayHeading = 14;
  static constexpr int kRunway = 15;
  static constexpr int kClassB = 16;
  static constexpr int kClassC = 17;
  static constexpr int kClassD = 18;
  static constexpr int kClassX = 19;
  static constexpr int kSua = 20;
  static constexpr int kWater = 21;
  static constexpr int kPopulated = 22;
  static constexpr int kRoad = 23;
  static constexpr int kRailroad = 24;
  static constexpr int kObstacleDanger = 25;
  static constexpr int kObstacleCaution = 26;
  static constexpr int kTopoWarning = 27;
  static constexpr int kTopoDanger = 28;
  static constexpr int kTopoLabel = 29;
  static constexpr int kPoliticalBoundary = 30;
  static constexpr int kRampFirst = 32;
  static constexpr int kRampSteps = 222;  // entries 32..253
  static constexpr int kLandMax = 254;
  static constexpr int kWhite = 255;

  // All black.
  MapPalette() = default;
  static MapPalette FromColors(const ColorTable& table);

  const RgbColor& operator[](size_t index) const { return entries_[index]; }
  RgbColor& operator[](size_t index) { return entries_[index]; }
  const std::array<RgbColor, kSize>& Entries() const { return entries_; }
  // The palette as 32-bit words 0x00RRGGBB: in memory the (blue, green, red, zero) quads of
  // the bitmap format.
  std::array<uint32_t, kSize> Quads() const;

 private:
  std::array<RgbColor, kSize> entries_{};
};

}  // namespace kestra
