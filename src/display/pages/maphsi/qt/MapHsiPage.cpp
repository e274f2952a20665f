/*
 * Stacks three layers in a fixed order: map, gauge, vertical guidance. Layout has to centre the
 * gauge before Draw, because the gauge object is shared with another page that also moves it.
 */
#include "display/pages/maphsi/qt/MapHsiPage.h"

#include "core/StringTable.h"
#include "display/instruments/InstrumentFeed.h"
#include "nav/CKestraDoc.h"

namespace kestra {

MapHsiPage::MapHsiPage(CKestraDoc& doc, MapBackdrop& backdrop, HsiGauge& hsi, const GuidancePainter& guidance)
    : doc_(doc), backdrop_(backdrop), hsi_(hsi), guidance_(guidance) {}

PageTraits MapHsiPage::Traits() const {
  PageTraits traits;
  traits.movingMap = traits.mapOverlays = traits.approachView = true;
  return traits;
}

void MapHsiPage::Layout(const PageGeometry& g, QSize) { hsi_.SetCentre(g.centreX, g.centreY); }

PageDrawn MapHsiPage::Draw(PageCanvas& c) {
  const PageGeometry& g = c.geometry;
  // When the backdrop returns false, neither gauge nor guidance is drawn, so the numeral boxes
  // must not be reported as lying over the map.
  if (backdrop_.Draw(c.painter, g, kPageMapHsi, c.rangeNm, c.position, c.trackTrue, c.approach)) {
    hsi_.Draw(c.painter);
    const InstrumentReadings r = ReadInstruments(doc_, doc_.Approach(), c.position, c.trackMag, false, g.unit);
    guidance_.DrawVnavWhenAhead(c.painter, g, r.vnav);
    PageDrawn drawn{g};
    drawn.overMap = hsi_.NumeralBoxes();
    return drawn;
  }
  return {g};
}

int MapHsiPage::Hint() const { return strings::kHintMapPage; }

PageClick MapHsiPage::Click(QPoint at) { return backdrop_.Click(at); }

}  // namespace kestra
