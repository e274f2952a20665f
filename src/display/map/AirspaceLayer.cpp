/*
 * Turns the airspaces of a frame's area into outlines in frame pixels, then draws them with their
 * labels on the page. Build does the reading and projecting once and publishes the result through
 * ready_; Draw maps the stored points to the page on each call and records where each label
 * landed. HitLabel answers from those recorded boxes, so it reflects the last Draw.
 */
#include "display/map/AirspaceLayer.h"

#include <QStringList>
#include <algorithm>

#include "core/Geodesy.h"
#include "display/map/MapText.h"

namespace kestra {

void AirspaceLayer::Build(AirspaceSource* source, int pageWidth, const std::atomic<bool>& cancel) {
  const int range = projection_.RangeNm();
  if (source && range < 250 && pageWidth > 0) {
    // The tolerance grows with the range and shrinks with the page width: range 40 on 800 pixels
    // gives 0.5 times the constant, about 0.000145 rad.
    double tolerance = 10.0 * range / pageWidth * 0.0002908882086657216;
    std::vector<AirspaceShape> shapes = source->Find(projection_.AreaDeg(), tolerance, cancel);
    for (AirspaceShape& s : shapes) {
      if (cancel) break;
      Item item;
      item.corner1 = projection_.GeoToFrame(s.boxCorner1);
      item.corner2 = projection_.GeoToFrame(s.boxCorner2);
      for (const auto& part : s.parts) {
        std::vector<IntPoint> pts;
        pts.reserve(part.size());
        for (const GeoPoint& g : part) pts.push_back(projection_.GeoToFrame(g));
        item.frameParts.push_back(std::move(pts));
      }
      item.labelText = AirspaceLabel(s.lowerFt, s.upperFt);
      // The move empties the shape's outline parts, so it has to follow the loop that projects
      // them.
      item.shape = std::move(s);
      items_.push_back(std::move(item));
    }
  }
  // Set even without a source or after a cancel, when the list is empty or partial. The release
  // store pairs with the acquire in Ready(), so a thread that sees true also sees the items; they
  // must not be changed here afterwards.
  ready_.store(true, std::memory_order_release);
}

void AirspaceLayer::Draw(QPainter& p, QSize page, bool withoutBaseMap, int altitude, int margin) {
  if (!Ready()) return;
  const int range = projection_.RangeNm();
  const QColor background = withoutBaseMap ? style_.background : style_.land;
  const int width = range >= 100 ? 1 : range >= 40 ? 2 : range >= 15 ? 3 : 4;
  // Whole-number division: an 800-pixel page has labels up to range 160 (800 / 160 = 5) and none
  // at 161.
  const bool labels = range > 0 && page.width() / range >= 5;
  const QRect pageRect(QPoint(0, 0), page);
  QFontMetrics m(style_.normalFont);
  p.setFont(style_.normalFont);
  for (Item& item : items_) {
    // Reset before any of the skips below, so that an airspace not labelled this time cannot be
    // hit at its old place.
    item.label = QRect(-20123, 0, 0, 0);
    IntPoint c1 = projection_.FrameToPage(item.corner1.x, item.corner1.y);
    IntPoint c2 = projection_.FrameToPage(item.corner2.x, item.corner2.y);
    QRect box(QPoint(std::min(c1.x, c2.x), std::min(c1.y, c2.y)), QPoint(std::max(c1.x, c2.x), std::max(c1.y, c2.y)));
    // A rotated page turns the box: test its rotated extent generously.
    if (projection_.Mapping().b != 0) box = box.adjusted(-box.width(), -box.height(), box.width(), box.height());
    if (!box.intersects(pageRect)) continue;
    const AirspaceShape& s = item.shape;
    // With altitude 5000 and margin 1000, airspaces topping out below 4000 or starting above 6000
    // are skipped. A margin of 0 turns the filter off.
    if (margin > 0 && altitude != kNoAltitude) {
      if (s.upperFt != AirspaceShape::kUnlimited && s.upperFt < altitude - margin) continue;
      if (s.lowerFt != AirspaceShape::kSurface && s.lowerFt > altitude + margin) continue;
    }
    QColor colour;
    bool dashed = false;
    switch (s.style) {
      case AirspaceShape::kSua: colour = style_.sua; break;
      case AirspaceShape::kClassD: colour = style_.classD; dashed = true; break;
      case AirspaceShape::kClassC: colour = style_.classC; dashed = true; break;
      case AirspaceShape::kClassB: colour = style_.classB; break;
      default: colour = style_.classX; break;
    }
    QPen pen(colour);
    pen.setWidth(width);
    if (dashed) pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    IntPoint anchor{0, 0};
    // Counted over all parts together and stopped at 11. The anchor is the last vertex counted, so
    // an outline with three vertices on the page is labelled at the third.
    int visible = 0;
    for (const auto& part : item.frameParts) {
      if (part.empty()) continue;
      IntPoint prev = projection_.FrameToPage(part[0].x, part[0].y);
      if (pageRect.contains(prev.x, prev.y) && visible < 11) {
        anchor = prev;
        ++visible;
      }
      for (size_t i = 1; i < part.size(); ++i) {
        IntPoint cur = projection_.FrameToPage(part[i].x, part[i].y);
        if (pageRect.contains(cur.x, cur.y)) {
          p.drawLine(prev.x, prev.y, cur.x, cur.y);
          if (visible < 11) {
            anchor = cur;
            ++visible;
          }
        }
        prev = cur;
      }
    }
    if (!labels || visible == 0) continue;
    QStringList lines = MapText(item.labelText).split('\n');
    int w = 0;
    for (const QString& l : lines) w = std::max(w, m.horizontalAdvance(l));
    QRect r(anchor.x, anchor.y, w + 2, m.height() * static_cast<int>(lines.size()));
    p.fillRect(r, background);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, lines.join('\n'));
    item.label = r;
  }
}

std::string AirspaceLayer::HitLabel(int x, int y) const {
  if (!Ready()) return {};
  for (const Item& item : items_) {
    if (item.label.left() != -20123 && item.label.contains(x, y)) return item.shape.info;
  }
  return {};
}

}  // namespace kestra
