/*
 * Each Draw fills the whole page first, since the fill would cover anything painted before it,
 * then lays the gauge and the vertical guidance on top. Layout has to centre the gauge before
 * Draw, because the gauge object is shared with another page that also moves it.
 */
#include "display/pages/hsi/qt/HsiPage.h"

#include "display/common/qt/QtDisplay.h"
#include "display/instruments/InstrumentFeed.h"
#include "nav/CKestraDoc.h"

namespace kestra {

HsiPage::HsiPage(CKestraDoc& doc, const ColorTable& colors, HsiGauge& hsi, const GuidancePainter& guidance)
    : doc_(doc), colors_(colors), hsi_(hsi), guidance_(guidance) {}

PageTraits HsiPage::Traits() const {
  PageTraits traits;
  traits.mapOverlays = traits.approachView = true;
  return traits;
}

void HsiPage::Layout(const PageGeometry& g, QSize) { hsi_.SetCentre(g.centreX, g.centreY); }

PageDrawn HsiPage::Draw(PageCanvas& c) {
  const PageGeometry& g = c.geometry;
  c.painter.fillRect(QRect(0, 0, g.width, g.height), SchemeColor(colors_, "map.background"));
  hsi_.Draw(c.painter);
  const InstrumentReadings r = ReadInstruments(doc_, doc_.Approach(), c.position, c.trackMag, false, g.unit);
  guidance_.DrawVnavWhenAhead(c.painter, g, r.vnav);
  return {g};
}

}  // namespace kestra
