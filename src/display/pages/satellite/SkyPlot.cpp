#include "display/pages/satellite/SkyPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Geodesy.h"

namespace kestra {

namespace {

constexpr int kMaxWidth = 300;
constexpr int kMaxHeight = 340;
constexpr int kFullSnr = 70;
constexpr int kMostLabelRows = 3;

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

bool Overlap(const SkyRect& a, const SkyRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const SkyRect& inner, int width, int height) {
  return inner.left >= 0 && inner.top >= 0 && inner.right <= width && inner.bottom <= height;
}

// The labels of the widest kind ("S133": a letter and three digits).
int WidestLabel(const SkyFontMetrics& font) { return LabelWidth(font, 4); }

}  // namespace

std::string SatelliteLabel(const SatelliteId& id) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d", ConstellationLetter(id.constellation), id.number % 1000);
  return text;
}

int LabelWidth(const SkyFontMetrics& font, int characters) {
  // The letter may be as wide as the widest; digits are as wide as the average.
  return font.maximumWidth + std::max(0, characters - 1) * font.averageWidth;
}

SkyShape ShapeOf(Constellation c) {
  switch (c) {
    case Constellation::kGps: return SkyShape::kCircle;
    case Constellation::kSbas: return SkyShape::kCross;
    case Constellation::kGlonass: return SkyShape::kSquare;
    case Constellation::kGalileo: return SkyShape::kDiamond;
    case Constellation::kBeidou: return SkyShape::kTriangleUp;
    case Constellation::kQzss: return SkyShape::kTriangleDown;
    case Constellation::kNavic: return SkyShape::kStar;
    case Constellation::kOther: break;
  }
  return SkyShape::kCircle;
}

SkyLayout SkyLayout::Compute(int w, int h, const SkyFontMetrics& font, int columns) {
  SkyLayout l;
  l.columns = std::max(columns, kMinColumns);
  // More satellites than twelve widen the area until each column holds its label on one of
  // a few staggered lines, as far as the client allows.
  const int labelWidth = WidestLabel(font);
  const int columnNeeded = (labelWidth + kMostLabelRows - 1) / kMostLabelRows + 2;
  const int width = std::max(kMaxWidth, std::min(w, l.columns * columnNeeded + 4));
  l.left = 0;
  l.right = w;
  l.top = 0;
  l.bottom = h;
  if (w > width) {
    l.left = (w - width) / 2;
    l.right = l.left + width;
  }
  // A sky of more satellites than twelve gets a larger plot, up to twice the height, so that
  // their numbers find room beside them.
  const int height = l.columns > kMinColumns ? std::max(kMaxHeight, std::min(h, 2 * kMaxHeight)) : kMaxHeight;
  if (h > height) {
    l.top = (h - height) / 2;
    l.bottom = l.top + height;
  }
  const int th = font.textHeight;
  const int h2 = (l.bottom - l.top) / 2;
  l.columnWidth = (l.right - l.left) / l.columns;
  // A label wider than its column takes turns with its neighbours on more lines.
  l.labelRows = 1;
  while (l.labelRows < kMostLabelRows && l.labelRows * l.columnWidth - 2 < labelWidth) ++l.labelRows;
  if (columns == 0) l.labelRows = 1;
  l.maxBar = h2 - (1 + l.labelRows) * th;
  l.rowHeight = th;
  if (l.maxBar < 0) {
    l.maxBar = 0;
    l.labelRows = 1;
    l.rowHeight = (2 * th - h2) / 2;
  }
  l.barBottom = l.bottom - (1 + l.labelRows) * l.rowHeight;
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
  const SkyView& sky = input.satellites;
  const SkyLayout l = SkyLayout::Compute(clientWidth, clientHeight, font, static_cast<int>(sky.size()));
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
  // What the plot's texts must stay clear of: the compass letters.
  std::vector<SkyRect> taken = {scene.texts[0].box, scene.texts[1].box, scene.texts[2].box};

  // The bars and the numbers under them, one column per satellite.
  for (int i = 0; i < l.columns; ++i) {
    const int x = l.ColumnLeft(i);
    const Satellite* s = i < static_cast<int>(sky.size()) ? &sky[static_cast<size_t>(i)] : nullptr;
    if (l.maxBar > 0) {
      if (s) {
        const int snr = std::min(s->snr, kFullSnr);
        const int b = static_cast<int>(std::lround(static_cast<double>(snr) / kFullSnr * l.maxBar));
        scene.bars.push_back({{x, l.barBottom - b, x + l.columnWidth - 4, l.barBottom}, s->used ? kUsedBar : kOtherBar, true});
      }
      scene.bars.push_back({{x, l.barBottom - l.maxBar, x + l.columnWidth - 4, l.barBottom}, kPlot, false});
    }
    if (!s) continue;
    // Staggered over the label lines: a label may be as wide as that many columns.
    const int row = i % l.labelRows;
    const int centre = x + (l.columnWidth - 4) / 2;
    const int half = l.labelRows * l.columnWidth / 2;
    const int top = l.barBottom + row * l.rowHeight;
    scene.texts.push_back({{centre - half, top, centre + half, top + l.rowHeight}, SatelliteLabel(s->id),
                           s->used ? kUsedText : kOtherText, SkyText::kCentre});
  }

  const int markerRadius = std::max(3, th / 4);
  // The legend: the marker and the name of each system in view, at the client's top left.
  std::vector<Constellation> systems;
  for (const Satellite& s : sky)
    if (std::find(systems.begin(), systems.end(), s.id.constellation) == systems.end()) systems.push_back(s.id.constellation);
  for (size_t i = 0; i < systems.size(); ++i) {
    const int y = 4 + static_cast<int>(i) * th;
    scene.markers.push_back({{4 + markerRadius, y + th / 2}, ShapeOf(systems[i]), markerRadius, kPlot});
    const std::string name(ConstellationName(systems[i]));
    // Names are mostly capitals: each letter as wide as the widest.
    const SkyRect box{8 + 2 * markerRadius, y, 8 + 2 * markerRadius + static_cast<int>(name.size() + 1) * font.maximumWidth, y + th};
    scene.texts.push_back({box, name, kPlot, SkyText::kLeft});
    taken.push_back({0, y, box.right, box.bottom});
  }

  // Below the plot: the differential indicator's line, the bars and their numbers.
  const SkyRect dgpsBox{l.right - LabelWidth(font, 8), l.barBottom - l.maxBar - th, l.right, l.barBottom - l.maxBar};
  taken.push_back(dgpsBox);
  taken.push_back({l.left, l.barBottom - l.maxBar, l.right, l.barBottom + l.labelRows * l.rowHeight});

  // Every satellite with a place: its system's marker there, and its label beside it where
  // it falls on no other label or marker. The used and the strong ones are labelled first.
  std::vector<const Satellite*> placed;
  for (const Satellite& s : sky)
    if (s.HasPlace()) placed.push_back(&s);
  for (const Satellite* s : placed) {
    const SkyPoint at = l.PlotPosition(s->azimuthDeg, s->elevationDeg);
    scene.markers.push_back({at, ShapeOf(s->id.constellation), markerRadius, s->used ? kUsedText : kOtherText});
    taken.push_back({at.x - markerRadius, at.y - markerRadius, at.x + markerRadius + 1, at.y + markerRadius + 1});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Satellite* a, const Satellite* b) {
    return a->used != b->used ? a->used : a->snr > b->snr;
  });
  for (const Satellite* s : placed) {
    const SkyPoint at = l.PlotPosition(s->azimuthDeg, s->elevationDeg);
    const std::string label = SatelliteLabel(s->id);
    const int w = LabelWidth(font, static_cast<int>(label.size()));
    const int gap = markerRadius + 2;
    const SkyRect candidates[] = {
        {at.x + gap, at.y - th / 2, at.x + gap + w, at.y + th - th / 2},       // right
        {at.x - gap - w, at.y - th / 2, at.x - gap, at.y + th - th / 2},       // left
        {at.x - w / 2, at.y - gap - th, at.x + w - w / 2, at.y - gap},         // above
        {at.x - w / 2, at.y + gap, at.x + w - w / 2, at.y + gap + th},         // below
    };
    for (const SkyRect& box : candidates) {
      const SkyRect own = {at.x - markerRadius, at.y - markerRadius, at.x + markerRadius + 1, at.y + markerRadius + 1};
      const bool free = std::none_of(taken.begin(), taken.end(), [&](const SkyRect& t) {
        return !(t == own) && Overlap(t, box);
      });
      if (!free || !Inside(box, clientWidth, clientHeight)) continue;
      scene.texts.push_back({box, label, s->used ? kUsedText : kOtherText, box.left > at.x ? SkyText::kLeft : box.right <= at.x ? SkyText::kRight : SkyText::kCentre});
      taken.push_back(box);
      break;
    }
  }

  const bool connected = input.status.empty();
  const bool multiLine = input.status.find('\n') != std::string::npos;
  const int labelsBottom = l.barBottom + l.labelRows * l.rowHeight;
  const int statusTop = multiLine ? l.barBottom : labelsBottom;
  // Every line of a status has its room, one more for a line that wraps: the box reaches
  // below the area when it must, so nothing of it is cut off.
  const int lines = 1 + static_cast<int>(std::count(input.status.begin(), input.status.end(), '\n'));
  const int statusBottom = multiLine ? std::max(l.bottom, statusTop + (lines + 1) * th) : std::max(l.bottom, statusTop + th);
  SkyText status{{0, statusTop, clientWidth, statusBottom},
                 connected ? input.connected : input.status, connected ? kUsedText : kOtherText, SkyText::kCentre};
  status.singleLine = !multiLine;
  scene.statusIndex = scene.texts.size();
  scene.texts.push_back(status);

  scene.texts.push_back({dgpsBox, input.differential ? "DGPS" : "NO DGPS", input.differential ? kUsedText : kNoDgps,
                         SkyText::kRight});
  return scene;
}

}  // namespace kestra
