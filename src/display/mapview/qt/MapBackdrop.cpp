#include "display/mapview/qt/MapBackdrop.h"

#include <QFontMetrics>
#include <algorithm>

#include "core/StringTable.h"
#include "display/common/DisplayPage.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

MapBackdrop::MapBackdrop(MapPageRenderer& map, const ColorTable& colors, const DisplayFonts& fonts)
    : map_(map), colors_(colors) {
  Rebuild(fonts);
}

void MapBackdrop::Rebuild(const DisplayFonts& fonts) {
  large_ = MakeFont(fonts.Font(DisplayFonts::kLarge));
  normal_ = MakeFont(fonts.Font(DisplayFonts::kNormal));
}

bool MapBackdrop::Draw(QPainter& p, const PageGeometry& g, int page, int rangeNm, const GeoPoint& position,
                       double trackTrueDeg, bool approach) {
  if (map_.Draw(p, g, page, rangeNm, position, trackTrueDeg, approach)) return true;
  DrawPlain(p, g, page);
  return false;
}

void MapBackdrop::DrawPlain(QPainter& p, const PageGeometry& g, int page) const {
  const QRect area(0, 0, g.width, g.height);
  p.fillRect(area, SchemeColor(colors_, "map.background"));
  // Until the page's own drawing comes, its name says where the pilot is.
  p.setPen(SchemeColor(colors_, "map.grid"));
  p.setFont(large_);
  // Drawn in the upper part of the page, clear of the aircraft's place.
  p.drawText(QRect(0, 0, g.width, g.height / 2), Qt::AlignCenter | Qt::TextSingleLine, FromEngine(PageName(page)));
  if (MapPageRenderer::IsMapPage(page)) {
    // The aircraft's place on the page.
    const int s = std::max(4, g.unit / 2);
    p.setPen(QPen(SchemeColor(colors_, "hsi.airplane"), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(g.centreX - s, g.centreY, g.centreX + s, g.centreY);
    p.drawLine(g.centreX, g.centreY - s, g.centreX, g.centreY + s);
  }
}

void MapBackdrop::DrawSimMode(QPainter& p, const QImage& surface, const PageGeometry& g) const {
  const QString text = FromEngine(LoadString(strings::kSimMode));
  QColor water = SchemeColor(colors_, "geo.water");
  QColor under = surface.valid(g.width - 20, 10) ? QColor(surface.pixel(g.width - 20, 10)) : QColor();
  QColor background = under.rgb() == water.rgb() ? water : SchemeColor(colors_, "geo.land");
  p.setFont(normal_);
  QFontMetrics metrics(p.font());
  const int tw = metrics.horizontalAdvance(text) + 4;
  const int th = std::min(kSimModeBand, metrics.height());
  QRect box(g.width - tw, (kSimModeBand - th) / 2, tw, th);
  p.fillRect(box, background);
  p.setPen(Qt::red);
  p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void MapBackdrop::DrawExpiredMark(QPainter& p, const QImage& surface) const {
  const QString text = FromEngine(LoadString(strings::kExpiredDatabaseMark));
  QColor water = SchemeColor(colors_, "geo.water");
  QColor under = surface.valid(20, 10) ? QColor(surface.pixel(20, 10)) : QColor();
  QColor background = under.rgb() == water.rgb() ? water : SchemeColor(colors_, "geo.land");
  p.setFont(normal_);
  QFontMetrics metrics(p.font());
  const int tw = metrics.horizontalAdvance(text) + 8;
  const int th = std::min(kSimModeBand, metrics.height());
  const QRect box(4, (kSimModeBand - th) / 2, tw, th);
  p.fillRect(box, background);
  p.setPen(QPen(Qt::red, 2));
  p.drawRect(box.adjusted(1, 1, -1, -1));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

}  // namespace kestra
