#include "display/map/BaseMapLayer.h"

#include <QFontMetrics>
#include <cmath>

#include "core/Geodesy.h"
#include "display/map/BaseMapMask.h"
#include "display/map/MapText.h"
#include "display/common/MapPalette.h"
#include "terrain/MapDetail.h"
#include "terrain/MapLabelText.h"
#include "terrain/ThinningSink.h"

namespace kestra {

namespace {
// The bitmap is drawn with an identity grey palette: colour (v, v, v) stores pixel value v.
QColor Index(int v) { return QColor(v, v, v); }

QPen LinePen(int index, int width) {
  QPen pen(Index(index));
  pen.setWidth(width);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::BevelJoin);
  return pen;
}

bool IsFilled(int c) { return c == 1 || c == 4 || c == 5 || c == 8 || c == 9 || c == 10 || c == 14; }

int FillIndex(int c) {
  switch (c) {
    case 5: return MapPalette::kPopulated;
    case 9:
    case 14: return MapPalette::kRampFirst;
    default: return MapPalette::kWater;
  }
}

QPen ClassPen(int c, double k) {
  switch (c) {
    case 2: return LinePen(MapPalette::kRoad, k >= 11 ? 5 : k >= 7 ? 3 : 1);
    case 3: return LinePen(MapPalette::kRoad, 1);
    case 6: return LinePen(MapPalette::kRailroad, k >= 11 ? 2 : 1);
    case 7: return LinePen(MapPalette::kWater, k >= 11 ? 2 : 1);
    case 12: return LinePen(MapPalette::kPoliticalBoundary, 2);
    case 13: return LinePen(MapPalette::kPoliticalBoundary, k >= 7 ? 2 : 1);
    default: return LinePen(MapPalette::kWater, 1);
  }
}

bool AlwaysDrawn(int c) { return c == 8 || c == 9 || c == 12 || c == 13 || c == 14; }
}  // namespace

BaseMapLayer::BaseMapLayer(const FrameProjection& projection, BaseMapSet& set, const std::atomic<bool>& cancel,
                           const QFont& labelFont, const QColor& labelColour, bool metres)
    : projection_(projection),
      set_(set),
      cancel_(cancel),
      labelFont_(labelFont),
      labelColour_(labelColour),
      metres_(metres),
      labels_(set) {}

bool BaseMapLayer::Build(uint32_t mask) {
  if (mask == 0 || Cancelled()) return false;
  const double k = projection_.PixelsPerNm();
  BaseMapSelection selection = set_.SelectFiles(projection_.AreaDeg(), k);
  if (!BaseMapSet::HasFiles(selection, 0) && !BaseMapSet::HasFiles(selection, 1)) return false;
  maxElevation_ = selection.maxElevation;
  ramp_ = std::make_unique<RampColour>(maxElevation_);
  bitmap_ = QImage(projection_.Width(), projection_.Height(), QImage::Format_Grayscale8);
  if (bitmap_.isNull()) return false;
  bitmap_.fill(0);
  painter_ = std::make_unique<QPainter>(&bitmap_);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, false);
  for (int pass = 0; pass < 2 && !Cancelled(); ++pass) {
    if (BaseMapSet::HasFiles(selection, pass)) DrawPass(selection, pass, mask);
  }
  if (!Cancelled()) DrawLabels();
  painter_->end();
  painter_.reset();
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
    painter_->setPen(Qt::NoPen);
    brush_ = QBrush(Index(FillIndex(c)));
  } else {
    pen_ = ClassPen(c, k);
    painter_->setPen(pen_);
    painter_->setBrush(Qt::NoBrush);
  }
}

void BaseMapLayer::Flush() {
  if (!pathOpen_) return;
  painter_->fillPath(path_, brush_);
  path_ = QPainterPath();
  pathOpen_ = false;
}

void BaseMapLayer::OnFeature(const MapFeature& f) {
  const size_t n = f.values.size() / 2;
  if (n < 2) return;
  QPolygon poly(static_cast<int>(n));
  for (size_t i = 0; i < n; ++i) {
    IntPoint p = Project(f.values[2 * i + 1], f.values[2 * i]);
    poly.setPoint(static_cast<int>(i), p.x, p.y);
  }
  if (filled_) {
    bool sameFeature = pathOpen_ && f.part > 0 && f.recordIndex == pathRecord_ && f.regionWest == pathRegion_;
    if (!sameFeature) {
      Flush();
      path_.setFillRule(Qt::OddEvenFill);
      if (class_ == 4) {
        brush_ = QBrush([&] {
          Rgb c = (*ramp_)(f.record.value);
          return QColor(c.red, c.green, c.blue);
        }());
      }
      pathOpen_ = true;
      pathRecord_ = f.recordIndex;
      pathRegion_ = f.regionWest;
    }
    path_.addPolygon(poly);
    path_.closeSubpath();
    // Boundaries follow the outlines that carry the drawing flag.
    if (collectBoundaries_ && f.flag) boundaries_.push_back(poly);
  } else {
    painter_->drawPolyline(poly);
  }
  if (labelled_ && f.hasLabel && f.part == 0) {
    IntPoint anchor;
    if (filled_) {
      double lat = (f.record.south + f.record.north) / 2 * kRadPerDeg;
      double lon = (f.record.west + f.record.east) / 2 * kRadPerDeg;
      anchor = projection_.GeoToFrame(GeoPoint(lat, lon));
    } else {
      // The middle of the line: its middle vertex, or the middle of its middle segment.
      QPoint a = poly.point(static_cast<int>((n - 1) / 2)), b = poly.point(static_cast<int>(n / 2));
      anchor = {(a.x() + b.x()) / 2, (a.y() + b.y()) / 2};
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
  painter_->setPen(LinePen(MapPalette::kPoliticalBoundary, projection_.PixelsPerNm() >= 7 ? 2 : 1));
  painter_->setBrush(Qt::NoBrush);
  for (const QPolygon& p : boundaries_) painter_->drawPolygon(p);
  boundaries_.clear();
}

void BaseMapLayer::DrawLabels() {
  pictures_.clear();
  for (const PlacedMapLabel& label : labels_.Labels())
    pictures_.push_back({{label.x, label.y}, LabelPicture::Centred(MapText(label.text), labelFont_, labelColour_)});
}

}  // namespace kestra
