/*
 * Draws the moving map and, over it, the heading arc and guidance read from the document. Layout
 * must come before Draw, since it places the arc that Draw paints.
 */
#include "display/pages/efis/qt/EfisPage.h"

#include "core/StringTable.h"
#include "display/instruments/InstrumentFeed.h"
#include "nav/CKestraDoc.h"

namespace kestra {

EfisPage::EfisPage(CKestraDoc& doc, MapBackdrop& backdrop, const GuidancePainter& guidance, const ColorTable& colors,
                   const DisplayFonts& fonts, int dotsPerInch)
    : doc_(doc),
      backdrop_(backdrop),
      guidance_(guidance),
      dotsPerInch_(dotsPerInch),
      arcPainter_(colors, fonts, guidance) {}

PageTraits EfisPage::Traits() const {
  PageTraits traits;
  traits.movingMap = traits.mapOverlays = traits.approachView = true;
  return traits;
}

void EfisPage::Layout(const PageGeometry& g, QSize) {
  arc_.Layout(g.width, g.height, {g.centreX, g.centreY}, dotsPerInch_);
}

void EfisPage::Rebuild(const DisplayFonts& fonts) { arcPainter_.Rebuild(fonts); }

PageDrawn EfisPage::Draw(PageCanvas& c) {
  const PageGeometry& g = c.geometry;
  // When the backdrop returns false, no instruments are drawn and only the geometry is returned,
  // with no areas for the map's labels to avoid.
  if (backdrop_.Draw(c.painter, g, kPageEfis, c.rangeNm, c.position, c.trackTrue, c.approach)) {
    const InstrumentReadings r = ReadInstruments(doc_, doc_.Approach(), c.position, c.trackMag, false, g.unit);
    arcPainter_.Draw(c.painter, arc_, r.track, r.bearing, r.crossTrackNm, r.unit);
    guidance_.DrawVnavWhenAhead(c.painter, g, r.vnav);
    PageDrawn drawn{g};
    // Taken at the same track as the arc just drawn, so the boxes lie where its numerals are.
    drawn.overMap = arcPainter_.NumeralBoxes(arc_, r.track);
    return drawn;
  }
  return {g};
}

int EfisPage::Hint() const { return strings::kHintMapPage; }

PageClick EfisPage::Click(QPoint at) { return backdrop_.Click(at); }

}  // namespace kestra
