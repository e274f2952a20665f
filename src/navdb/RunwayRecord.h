#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/Geodesy.h"

namespace kestra {

// Runway flag bits: pattern side and markings of each end.
inline constexpr uint32_t kRunwayLowPatternMask = 0x3;     // 1 right, 2 left
inline constexpr uint32_t kRunwayLowMarkingsMask = 0xC;    // 4 good, 8 fair, 12 poor
inline constexpr uint32_t kRunwayHighPatternMask = 0x300;  // 0x100 right, 0x200 left
inline constexpr uint32_t kRunwayHighMarkingsMask = 0xC00; // 0x400 good, 0x800 fair, 0xC00 poor

// One runway with both ends. In every accessor that takes an end, true is the high end.
class RunwayRecord {
 public:
  const GeoPoint& EndPos(bool highEnd) const { return highEnd ? highEndPos : lowEndPos; }
  const std::string& EndIdent(bool highEnd) const { return highEnd ? highEndIdent : lowEndIdent; }
  int32_t EndElev(bool highEnd) const { return highEnd ? highEndElev : lowEndElev; }
  double EndHeading(bool highEnd) const { return highEnd ? highEndHeading : lowEndHeading; }
  const std::array<uint8_t, 4>& EndLights(bool highEnd) const {
    return highEnd ? highEndLights : lowEndLights;
  }
  // The threshold is known and so is the heading.
  bool HasEndPosition(bool highEnd) const;
  // The threshold is known, and so is the end's elevation or else the fallback elevation.
  bool HasEndElevation(bool highEnd, int32_t fallbackElev) const;
  bool IsHardSurface() const;
  // Pattern, markings and lighting lines of one end, then the remarks.
  std::string GetEndText(bool highEnd) const;

  GeoPoint highEndPos;
  GeoPoint lowEndPos;
  int32_t width = 0;  // feet
  int32_t length = 0; // feet
  uint8_t surface = 0;
  std::string highEndIdent;
  int32_t highEndElev = kNoAltitude;
  std::array<uint8_t, 4> highEndLights{};
  std::string lowEndIdent;
  int32_t lowEndElev = kNoAltitude;
  std::array<uint8_t, 4> lowEndLights{};
  double highEndHeading = kNoAngle;  // degrees as the source gives them
  double lowEndHeading = kNoAngle;
  std::string info;
  uint32_t flags = 0;
};

}  // namespace kestra
