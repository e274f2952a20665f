/*
 * Draws the runway approach: a map or a plain background first, then the guidance over it. The
 * geometry is copied and its centre moved to the middle of the page, and map, needles and result
 * all use that copy. Whether the map could be drawn decides what else appears.
 */
#include "display/pages/approach/qt/ApproachPage.h"

#include "display/common/qt/QtDisplay.h"
#include "display/instruments/InstrumentFeed.h"
#include "display/instruments/TrackBox.h"
#include "nav/CKestraDoc.h"

namespace kestra {

ApproachPage::ApproachPage(CKestraDoc& doc, MapBackdrop& backdrop, const GuidancePainter& guidance,
                           const ColorTable& colors, int dotsPerInch)
    : doc_(doc), backdrop_(backdrop), guidance_(guidance), colors_(colors), dotsPerInch_(dotsPerInch) {}

PageTraits ApproachPage::Traits() const {
  PageTraits traits;
  traits.mapOverlays = true;
  return traits;
}

PageDrawn ApproachPage::Draw(PageCanvas& c) {
  PageGeometry g = c.geometry;
  g.centreY = g.height / 2;
  const bool mapPage = MapPageRenderer::IsMapPage(c.page);
  // A page without a map of its own borrows the one of `kPageMap`.
  bool mapDrawn = backdrop_.Map().Draw(c.painter, g, mapPage ? c.page : kPageMap, c.rangeNm, c.position,
                                       c.trackTrue, true);
  if (!mapDrawn) {
    if (c.page == kPageHsi) c.painter.fillRect(QRect(0, 0, g.width, g.height), SchemeColor(colors_, "map.background"));
    else backdrop_.DrawPlain(c.painter, g, c.page);
  }
  // Without a map, only the HSI page still gets the guidance; other pages stop at the plain
  // background.
  if (mapDrawn || c.page == kPageHsi) {
    const InstrumentReadings r = ReadInstruments(doc_, doc_.Approach(), c.position, c.trackMag, true, g.unit);
    guidance_.DrawApproachGuidance(c.painter, {g.centreX, g.centreY}, r.approach);
    guidance_.DrawTrackBox(c.painter, g.centreX, guidance_.TrackBoxTopOnArc(TrackBoxGap(dotsPerInch_)), r.track);
    guidance_.DrawVnavWhenAhead(c.painter, g, r.vnav);
  }
  // Hands back the moved centre, so the caller works with the geometry that was drawn.
  return {g};
}

}  // namespace kestra
