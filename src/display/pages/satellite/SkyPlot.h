#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/common/RgbColor.h"

namespace kestra {

// The satellite page's fixed colours (they do not follow the colour scheme).
namespace sky_colours {
inline constexpr RgbColor kPlot{204, 204, 204};       // sky plot, bar frames, compass letters
inline constexpr RgbColor kUsedBar{0, 204, 0};
inline constexpr RgbColor kOtherBar{128, 128, 128};
inline constexpr RgbColor kUsedText{0, 255, 0};       // used satellites' numbers, "DGPS", connected
// Other numbers and the status line: a light blue that reads at 6:1 on black and on the veil
// of the receiver status screen (the deep blue it replaces read at 1.4:1 there).
inline constexpr RgbColor kOtherText{100, 130, 255};
inline constexpr RgbColor kNoDgps{192, 192, 192};
}  // namespace sky_colours

struct SkyPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const SkyPoint&, const SkyPoint&) = default;
};

struct SkyRect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive
  friend bool operator==(const SkyRect&, const SkyRect&) = default;
};

// The font measures the page is laid out with.
struct SkyFontMetrics {
  int textHeight = 0;
  int averageWidth = 0;
  int maximumWidth = 0;
};

// Where the parts of the satellite page go in a client area: the drawing area (at most
// 300 x 340, centred), the bars' row and the sky plot's circle.
struct SkyLayout {
  int left = 0, top = 0, right = 0, bottom = 0;
  int maxBar = 0;     // bar height; 0 leaves the bars out
  int rowHeight = 0;  // of the numbers' line
  int columnWidth = 0;
  int barBottom = 0;
  int radius = 0;
  int centreX = 0, centreY = 0;

  static SkyLayout Compute(int clientWidth, int clientHeight, const SkyFontMetrics& font);
  // A satellite's place on the plot: the zenith at the centre, the horizon on the outer
  // circle, north up and east right.
  SkyPoint PlotPosition(int azimuthDeg, int elevationDeg) const;
  // Left edge of the bar column `index` (0..11).
  int ColumnLeft(int index) const { return left + 2 + index * columnWidth; }
};

struct SkyText {
  enum Align { kLeft, kCentre, kRight };
  SkyRect box;
  std::string text;
  RgbColor colour;
  Align align = kCentre;
  bool vCentre = true;      // centred vertically in its box
  bool singleLine = true;
};

struct SkyBar {
  SkyRect box;
  RgbColor colour;
  bool filled = true;  // else a 1 px frame
};

// Everything the satellite page draws, in drawing order within each list: the two circles
// as closed polylines, the centre mark and the cross, then the bars, then the texts.
struct SkyScene {
  SkyLayout layout;
  std::vector<SkyPoint> outerCircle;
  std::vector<SkyPoint> innerCircle;
  SkyRect centreMark;
  std::array<SkyPoint, 4> cross{};  // horizontal line, then vertical line
  std::vector<SkyBar> bars;
  std::vector<SkyText> texts;
  size_t statusIndex = 0;  // of the link status in `texts`
};

struct SkyInput {
  std::array<uint32_t, 12> satellites{};  // packed words, see SatelliteWord
  bool differential = false;
  std::string status;     // the link status text; empty when connected
  std::string connected;  // shown when the status is empty
};

SkyScene BuildSkyScene(int clientWidth, int clientHeight, const SkyFontMetrics& font, const SkyInput& input);

}  // namespace kestra
