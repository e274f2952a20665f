#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/common/RgbColor.h"
#include "gps/SkyView.h"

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

// Where the parts of the satellite page go in a client area: the drawing area (300 x 340 at
// most, centred; for more than twelve satellites wider, as their columns need, and up to
// twice as high), the bars' row and the sky plot's circle.
struct SkyLayout {
  static constexpr int kMinColumns = 12;

  int left = 0, top = 0, right = 0, bottom = 0;
  int maxBar = 0;     // bar height; 0 leaves the bars out
  int rowHeight = 0;  // of the numbers' line
  int columns = kMinColumns;
  int columnWidth = 0;
  int labelRows = 1;  // the numbers under the bars take turns on this many lines
  int barBottom = 0;
  int radius = 0;
  int centreX = 0, centreY = 0;

  // `columns`: the satellites in view (at least twelve columns are laid out; without any, the
  // numbers' line is left as it is).
  static SkyLayout Compute(int clientWidth, int clientHeight, const SkyFontMetrics& font, int columns = 0);
  // A satellite's place on the plot: the zenith at the centre, the horizon on the outer
  // circle, north up and east right.
  SkyPoint PlotPosition(int azimuthDeg, int elevationDeg) const;
  // Left edge of the bar column `index` (0 .. columns - 1).
  int ColumnLeft(int index) const { return left + 2 + index * columnWidth; }
};

// A satellite's name on the page: its system's letter and its number ("G07", "R05", "E11",
// "C02", "S133").
std::string SatelliteLabel(const SatelliteId& id);
// The width a label of `characters` takes at most.
int LabelWidth(const SkyFontMetrics& font, int characters);

// How a system's satellites are marked on the plot and in the legend.
enum class SkyShape { kCircle, kSquare, kDiamond, kTriangleUp, kTriangleDown, kCross, kStar };
SkyShape ShapeOf(Constellation c);

struct SkyMarker {
  SkyPoint at;  // the centre
  SkyShape shape = SkyShape::kCircle;
  int radius = 0;
  RgbColor colour;
  friend bool operator==(const SkyMarker&, const SkyMarker&) = default;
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
// as closed polylines, the centre mark and the cross, then the bars, the markers (each
// satellite at its place, and the legend's), then the texts.
struct SkyScene {
  SkyLayout layout;
  std::vector<SkyPoint> outerCircle;
  std::vector<SkyPoint> innerCircle;
  SkyRect centreMark;
  std::array<SkyPoint, 4> cross{};  // horizontal line, then vertical line
  std::vector<SkyBar> bars;
  std::vector<SkyMarker> markers;
  std::vector<SkyText> texts;
  size_t statusIndex = 0;  // of the link status in `texts`
};

struct SkyInput {
  SkyView satellites;     // every satellite in view, of every system
  bool differential = false;
  std::string status;     // the link status text; empty when connected
  std::string connected;  // shown when the status is empty
};

SkyScene BuildSkyScene(int clientWidth, int clientHeight, const SkyFontMetrics& font, const SkyInput& input);

}  // namespace kestra
