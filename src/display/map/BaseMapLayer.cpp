#include "display/map/BaseMapLayer.h"

#include <QFontMetrics>
#include <cmath>

#include "core/Geodesy.h"
#include "display/map/BaseMapMask.h"
#include "display/map/FramePixels.h"
#include "display/map/MapText.h"
#include "display/common/MapPalette.h"
#include "terrain/MapDetail.h"
#include "terrain/MapLabelText.h"
#include "terrain/ThinningSink.h"

namespace kestra {

namespace {
bool IsFilled(int c) { return c == 1 || c == 4 || c == 5 || c == 8 || c == 9 || c == 10 || c == 14; }

int FillIndex(int c) {
  switch (c) {
    case 5: return MapPalette::kPopulated;
    case 9:
    case 14: return MapPalette::kRampFirst;
    default: return MapPalette::kWater;
  }
}

struct Pen {
  int index;
  int width;
};

Pen ClassPen(int c, double k) {
  switch (c) {
    case 2: return {MapPalette::kRoad, k >= 11 ? 5 : k >= 7 ? 3 : 1};
    case 3: return {MapPalette::kRoad, 1};
    case 6: return {MapPalette::kRailroad, k >= 11 ? 2 : 1};
    case 7: return {MapPalette::kWater, k >= 11 ? 2 : 1};
    case 12: return {MapPalette::kPoliticalBoundary, 2};
    case 13: return {MapPalette::kPoliticalBoundary, k >= 7 ? 2 : 1};
    default: return {MapPalette::kWater, 1};
  }
}

bool AlwaysDrawn(int c) { return c == 8 || c == 9 || c == 12 || c == 13 || c == 14; }
}  // namespace

BaseMapLayer::BaseMapLayer(const FrameProjection& projection, BaseMapSet& set, const std::atomic<bool>& cancel,
                           const QFont& labelFont, const QColor& labelColour, bool metres, WorkerPool* workers,
                           const QColor& labelHalo)
    : projection_(projection),
      set_(set),
      cancel_(cancel),
      labelFont_(labelFont),
      labelColour_(labelColour),
      labelHalo_(labelHalo),
      metres_(metres),
      labels_(set),
      workers_(workers) {}

bool BaseMapLayer::Build(uint32_t mask) {
  if (mask == 0 || Cancelled()) return false;
  const double k = projection_.PixelsPerNm();
  BaseMapSelection selection = set_.SelectFiles(projection_.AreaDeg(), k);
  if (!BaseMapSet::HasFiles(selection, 0) && !BaseMapSet::HasFiles(selection, 1)) return false;
  maxElevation_ = selection.maxElevation;
  ramp_ = std::make_unique<RampColour>(maxElevation_);
  bitmap_ = NewFramePixels(projection_.Width(), projection_.Height());
  if (bitmap_.isNull()) return false;
  raster_ = RasterList(bitmap_.height());
  for (int pass = 0; pass < 2 && !Cancelled(); ++pass) {
    if (BaseMapSet::HasFiles(selection, pass)) DrawPass(selection, pass, mask);
  }
  if (Cancelled()) return false;
  raster_.Draw(bitmap_.bits(), static_cast<int>(bitmap_.bytesPerLine()), 0, 0, bitmap_.width(), bitmap_.height(),
               workers_);
  raster_ = RasterList(0);
  DrawLabels();
  return !Cancelled();
}

void BaseMapLayer::DrawPass(const BaseMapSelection& selection, int pass, uint32_t mask) {
  const double k = projection_.PixelsPerNm();
  for (const int* c = basemapmask::PassOrder(pass); *c != basemapmask::kEndOfPass; ++c) {
    if (Cancelled()) return;
    if (*c == basemapmask::kBoundaries) {
      DrawBoundaries();
      continue;
    }
    if (!AlwaysDrawn(*c)) {
      if (!(mask & basemapmask::EnableBit(*c))) continue;
      if (k < mapdetail::ScaleThresholds(*c)[mapdetail::kDraw]) continue;
    }
    BeginClass(*c, pass, mask);
    ThinningSink thinning(projection_.AreaDeg(), mapdetail::DetailLevel(*c, projection_.RangeNm()), *this);
    int labelFlags = 0;
    if (*c == 5) labelFlags = mapdetail::PointLabelFlags(5, k, (mask & basemapmask::LabelBit(5)) != 0);
    BaseMapSet::DrawClass(selection, pass, *c, thinning, labelFlags);
    Flush();
    rejected_ += thinning.Rejected();
  }
}

void BaseMapLayer::BeginClass(int c, int pass, uint32_t mask) {
  class_ = c;
  pass_ = pass;
  filled_ = IsFilled(c);
  const double k = projection_.PixelsPerNm();
  auto& t = mapdetail::ScaleThresholds(c);
  labelled_ = (mask & basemapmask::LabelBit(c)) && k >= t[pass == 0 ? mapdetail::kLabel1 : mapdetail::kLabel3];
  collectBoundaries_ = pass == 0 && (c == 10 || c == 4 || c == 1 || c == 5 || c == 14);
  if (filled_) {
    value_ = static_cast<uint8_t>(FillIndex(c));
  } else {
    const Pen pen = ClassPen(c, k);
    value_ = static_cast<uint8_t>(pen.index);
    lineWidth_ = pen.width;
  }
}

void BaseMapLayer::Flush() { shapeOpen_ = false; }

void BaseMapLayer::OnFeature(const MapFeature& f) {
  const size_t n = f.values.size() / 2;
  if (n < 2) return;
  std::vector<IntPoint>& poly = points_;
  poly.resize(n);
  for (size_t i = 0; i < n; ++i) poly[i] = Project(f.values[2 * i + 1], f.values[2 * i]);
  if (filled_) {
    bool sameFeature = shapeOpen_ && f.part > 0 && f.recordIndex == shapeRecord_ && f.regionWest == shapeRegion_;
    if (!sameFeature) {
      // Elevation bands take the ramp index of their elevation (the grey (v, v, v) is v).
      raster_.BeginShape(class_ == 4 ? (*ramp_)(f.record.value).red : value_);
      shapeOpen_ = true;
      shapeRecord_ = f.recordIndex;
      shapeRegion_ = f.regionWest;
    }
    raster_.AddRing(poly);
    // Boundaries follow the outlines that carry the drawing flag.
    if (collectBoundaries_ && f.flag) boundaries_.push_back(poly);
  } else {
    raster_.AddStroke(poly, lineWidth_, value_);
  }
  if (labelled_ && f.hasLabel && f.part == 0) {
    IntPoint anchor;
    if (filled_) {
      double lat = (f.record.south + f.record.north) / 2 * kRadPerDeg;
      double lon = (f.record.west + f.record.east) / 2 * kRadPerDeg;
      anchor = projection_.GeoToFrame(GeoPoint(lat, lon));
    } else {
      // The middle of the line: its middle vertex, or the middle of its middle segment.
      IntPoint a = poly[(n - 1) / 2], b = poly[n / 2];
      anchor = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    }
    labels_.Offer(f.labelId, anchor.x, anchor.y);
  }
}

void BaseMapLayer::OnElevationLabel(int elevationFt, double latDeg, double lonDeg) {
  if (!labelled_) return;
  IntPoint p = projection_.GeoToFrame(GeoPoint(latDeg * kRadPerDeg, lonDeg * kRadPerDeg));
  std::string text = ElevationLabelText(elevationFt, metres_);
  // The box DrawLabels gives the text (centred on the anchor).
  QFontMetrics metrics(labelFont_);
  const int w = metrics.horizontalAdvance(QString::fromLatin1(text.c_str()));
  const QRect box(p.x - w / 2, p.y - metrics.ascent() / 2, w, metrics.height());
  for (const QRect& placed : spotHeights_) {
    if (placed.intersects(box)) return;
  }
  spotHeights_.push_back(box);
  labels_.OfferText(text, p.x, p.y);
}

void BaseMapLayer::OnPointLabel(uint32_t labelId, double latDeg, double lonDeg) {
  IntPoint p = projection_.GeoToFrame(GeoPoint(latDeg * kRadPerDeg, lonDeg * kRadPerDeg));
  labels_.Offer(labelId, p.x, p.y);
}

void BaseMapLayer::DrawBoundaries() {
  if (boundaries_.empty()) return;
  const int width = projection_.PixelsPerNm() >= 7 ? 2 : 1;
  for (const std::vector<IntPoint>& p : boundaries_) raster_.AddStroke(p, width, MapPalette::kPoliticalBoundary, true);
  boundaries_.clear();
}

void BaseMapLayer::DrawLabels() {
  pictures_.clear();
  for (const PlacedMapLabel& label : labels_.Labels()) {
    pictures_.push_back({{label.x, label.y}, LabelPicture::Text(MapText(label.text), labelFont_, labelColour_, labelHalo_),
                         label.text, label.spotHeight});
  }
}

}  // namespace kestra
