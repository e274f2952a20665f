/*
 * Paints the moving map through the backdrop, then the vertical guidance, then the track box, so
 * each later layer lies over the earlier ones. Rebuild caches the font and colours that
 * DrawTrackBox uses, so a change of fonts or colours shows only after it has run again. Clicks go
 * straight to the backdrop.
 */
#include "display/pages/map/qt/MapPage.h"

#include <QPolygon>

#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"
#include "display/common/qt/QtShapes.h"
#include "display/instruments/InstrumentFeed.h"
#include "display/pages/map/MapTrackBox.h"
#include "nav/CKestraDoc.h"

namespace kestra {

MapPage::MapPage(CKestraDoc& doc, MapBackdrop& backdrop, const GuidancePainter& guidance, const ColorTable& colors,
                 const DisplayFonts& fonts, int dotsPerInch)
    : doc_(doc), backdrop_(backdrop), guidance_(guidance), colors_(colors), dotsPerInch_(dotsPerInch) {
  Rebuild(fonts);
}

PageTraits MapPage::Traits() const {
  PageTraits traits;
  traits.movingMap = traits.mapOverlays = traits.approachView = true;
  return traits;
}

void MapPage::Rebuild(const DisplayFonts& fonts) {
  trackFont_ = MakeFont(fonts.Font(DisplayFonts::kTrackBox));
  grid_ = SchemeColor(colors_, "map.grid");
  background_ = SchemeColor(colors_, "map.background");
  track_ = SchemeColor(colors_, "hsi.track");
}

PageDrawn MapPage::Draw(PageCanvas& c) {
  const PageGeometry& g = c.geometry;
  // When the backdrop returns false the guidance is left out, but the track box is still drawn and
  // reported.
  if (backdrop_.Draw(c.painter, g, kPageMap, c.rangeNm, c.position, c.trackTrue, c.approach)) {
    const InstrumentReadings r = ReadInstruments(doc_, doc_.Approach(), c.position, c.trackMag, false, g.unit);
    guidance_.DrawVnavWhenAhead(c.painter, g, r.vnav);
  }
  DrawTrackBox(c.painter, g, c.trackMag);
  // The same inputs as in DrawTrackBox, so the rectangle reported in overMap is the one painted.
  const PixelRect size = guidance_.TrackBoxAt(g.centreX, 0);
  PageDrawn drawn{g};
  drawn.overMap.push_back(MapTrackBoxAt(g.centreX, size.Width() / 2, size.Height(), dotsPerInch_).box);
  return drawn;
}

void MapPage::DrawTrackBox(QPainter& p, const PageGeometry& g, double trackMag) const {
  const PixelRect size = guidance_.TrackBoxAt(g.centreX, 0);
  const MapTrackBox box = MapTrackBoxAt(g.centreX, size.Width() / 2, size.Height(), dotsPerInch_);
  p.setPen(QPen(grid_, 1));
  QPolygon pointer;
  for (IntPoint point : box.pointer) pointer << ToQPoint(point);
  p.drawPolyline(pointer);
  const QRect r = ToQRect(box.box);
  p.fillRect(r, background_);
  p.setPen(track_);
  p.setBrush(Qt::NoBrush);
  // A one-pixel outline reaches a pixel past the rectangle's width and height, so it is drawn one
  // smaller to stay on the filled area.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setFont(trackFont_);
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FromEngine(TrackBoxText(trackMag)));
}

int MapPage::Hint() const { return strings::kHintMapPage; }

PageClick MapPage::Click(QPoint at) { return backdrop_.Click(at); }

}  // namespace kestra
