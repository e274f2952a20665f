#include "display/pages/satellite/SkyPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Geodesy.h"
#include "gps/SatelliteWord.h"

namespace kestra {

namespace {

constexpr int kMaxWidth = 300;
constexpr int kMaxHeight = 340;
constexpr int kFullSnr = 70;

SkyPoint OnCircle(int cx, int cy, double angleDeg, double radius) {
  const double a = angleDeg * kRadPerDeg;
  return {cx + static_cast<int>(std::lround(std::cos(a) * radius)),
          cy - static_cast<int>(std::lround(std::sin(a) * radius))};
}

// From the top, clockwise, one point per whole degree and back to the start.
std::vector<SkyPoint> Circle(int cx, int cy, double radius) {
  std::vector<SkyPoint> points;
  points.reserve(361);
  for (int step = 0; step <= 360; ++step) points.push_back(OnCircle(cx, cy, 90 - step, radius));
  return points;
}

std::string PrnText(int prn) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", prn);
  return text;
}

}  // namespace

SkyLayout SkyLayout::Compute(int w, int h, const SkyFontMetrics& font) {
  SkyLayout l;
  l.left = 0;
  l.right = w;
  l.top = 0;
  l.bottom = h;
  if (w > kMaxWidth) {
    l.left = (w - kMaxWidth) / 2;
    l.right = l.left + kMaxWidth;
  }
  if (h > kMaxHeight) {
    l.top = (h - kMaxHeight) / 2;
    l.bottom = l.top + kMaxHeight;
  }
  const int th = font.textHeight;
  const int h2 = (l.bottom - l.top) / 2;
  l.maxBar = h2 - 2 * th;
  l.rowHeight = th;
  if (l.maxBar < 0) {
    l.maxBar = 0;
    l.rowHeight = (2 * th - h2) / 2;
  }
  l.columnWidth = (l.right - l.left) / 12;
  l.barBottom = l.bottom - 2 * l.rowHeight;
  l.radius = h2 / 2 - 10;
  l.centreX = l.left + (l.right - l.left) / 2;
  l.centreY = l.top + 18 + l.radius;
  return l;
}

SkyPoint SkyLayout::PlotPosition(int azimuthDeg, int elevationDeg) const {
  const double rho = (90.0 - elevationDeg) * radius / 90.0;
  return OnCircle(centreX, centreY, 450.0 - azimuthDeg, rho);
}

SkyScene BuildSkyScene(int clientWidth, int clientHeight, const SkyFontMetrics& font, const SkyInput& input) {
  using namespace sky_colours;
  SkyScene scene;
  const SkyLayout l = SkyLayout::Compute(clientWidth, clientHeight, font);
  scene.layout = l;
  const int cx = l.centreX, cy = l.centreY, r = std::max(0, l.radius);
  const int th = font.textHeight;
  scene.outerCircle = Circle(cx, cy, r);
  scene.innerCircle = Circle(cx, cy, r / 2);
  scene.centreMark = {cx - 1, cy - 1, cx + 2, cy + 2};
  scene.cross = {SkyPoint{cx - r - 2, cy}, SkyPoint{cx + r + 2, cy}, SkyPoint{cx, cy - r - 2}, SkyPoint{cx, cy + r + 2}};

  scene.texts.push_back({{cx - r - 5 - font.maximumWidth, cy - th / 2, cx - r - 5, cy + th / 2}, "W", kPlot, SkyText::kRight});
  scene.texts.push_back({{cx + r + 5, cy - th / 2, cx + r + 5 + font.maximumWidth, cy + th / 2}, "E", kPlot, SkyText::kLeft});
  scene.texts.push_back({{cx - font.averageWidth, cy - r - th, cx + font.averageWidth, cy - r}, "N", kPlot, SkyText::kCentre});

  for (int i = 0; i < 12; ++i) {
    const uint32_t word = input.satellites[i];
    const int prn = SatelliteWord::Prn(word);
    const bool used = SatelliteWord::Used(word);
    const int x = l.ColumnLeft(i);
    if (l.maxBar > 0) {
      if (prn != 0) {
        const int s = std::min(SatelliteWord::Snr(word), kFullSnr);
        const int b = static_cast<int>(std::lround(static_cast<double>(s) / kFullSnr * l.maxBar));
        scene.bars.push_back({{x, l.barBottom - b, x + l.columnWidth - 4, l.barBottom}, used ? kUsedBar : kOtherBar, true});
      }
      scene.bars.push_back({{x, l.barBottom - l.maxBar, x + l.columnWidth - 4, l.barBottom}, kPlot, false});
    }
    if (prn == 0) continue;
    const std::string number = PrnText(prn);
    const RgbColor colour = used ? kUsedText : kOtherText;
    scene.texts.push_back({{x - 2, l.barBottom, x + l.columnWidth - 2, l.barBottom + l.rowHeight}, number, colour, SkyText::kCentre});
    const int elevation = SatelliteWord::Elevation(word);
    if (elevation != SatelliteWord::kNoElevation) {
      const SkyPoint at = l.PlotPosition(SatelliteWord::Azimuth(word), elevation);
      // Centred on the satellite's place.
      const int halfW = std::max(font.averageWidth, font.maximumWidth);
      scene.texts.push_back({{at.x - halfW, at.y - th / 2, at.x + halfW, at.y + th - th / 2}, number, colour, SkyText::kCentre});
    }
  }

  const bool connected = input.status.empty();
  const bool multiLine = input.status.find('\n') != std::string::npos;
  const int statusTop = multiLine ? l.barBottom : l.barBottom + l.rowHeight;
  // Every line of a status has its room, one more for a line that wraps: the box reaches
  // below the area when it must, so nothing of it is cut off.
  const int lines = 1 + static_cast<int>(std::count(input.status.begin(), input.status.end(), '\n'));
  const int statusBottom = multiLine ? std::max(l.bottom, statusTop + (lines + 1) * th) : l.bottom;
  SkyText status{{0, statusTop, clientWidth, statusBottom},
                 connected ? input.connected : input.status, connected ? kUsedText : kOtherText, SkyText::kCentre};
  status.singleLine = !multiLine;
  scene.statusIndex = scene.texts.size();
  scene.texts.push_back(status);

  scene.texts.push_back({{l.left, l.barBottom - l.maxBar - th, l.right, l.barBottom - l.maxBar},
                         input.differential ? "DGPS" : "NO DGPS", input.differential ? kUsedText : kNoDgps,
                         SkyText::kRight});
  return scene;
}

}  // namespace kestra
