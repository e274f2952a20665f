#include "display/mapview/qt/MapBackdrop.h"

#include <QFontMetrics>
#include <algorithm>

#include "core/StringTable.h"
#include "display/common/DisplayPage.h"
#include "display/common/qt/HaloText.h"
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

// The marks are red on a box of the colour red reads on (the page's background, else black or
// white), whatever lies under them: on water or land the plain red read at 1.4:1 to 3.2:1.
PixelRect MapBackdrop::SimModeBox(const PageGeometry& g) const {
  const QString text = FromEngine(LoadString(strings::kSimMode));
  QFontMetrics metrics(normal_);
  const int tw = metrics.horizontalAdvance(text) + 4;
  const int th = std::min(kSimModeBand, metrics.height());
  return {g.width - tw, (kSimModeBand - th) / 2, g.width, (kSimModeBand - th) / 2 + th};
}

void MapBackdrop::DrawSimMode(QPainter& p, const QImage&, const PageGeometry& g) const {
  const QString text = FromEngine(LoadString(strings::kSimMode));
  const QColor red = SchemeColor(colors_, "map.obs.danger");
  p.setFont(normal_);
  const PixelRect r = SimModeBox(g);
  const QRect box(r.left, r.top, r.Width(), r.Height());
  p.fillRect(box, HaloColour(red, SchemeColor(colors_, "map.background")));
  p.setPen(red);
  p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

PixelRect MapBackdrop::DrawExpiredMark(QPainter& p, const QImage&) const {
  const QString text = FromEngine(LoadString(strings::kExpiredDatabaseMark));
  const QColor red = SchemeColor(colors_, "map.obs.danger");
  p.setFont(normal_);
  QFontMetrics metrics(p.font());
  const int tw = metrics.horizontalAdvance(text) + 8;
  const int th = std::min(kSimModeBand, metrics.height());
  const QRect box(4, (kSimModeBand - th) / 2, tw, th);
  p.fillRect(box, HaloColour(red, SchemeColor(colors_, "map.background")));
  p.setPen(QPen(red, 2));
  p.drawRect(box.adjusted(1, 1, -1, -1));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
  return {box.left(), box.top(), box.right() + 1, box.bottom() + 1};
}

}  // namespace kestra
