/*
 * Draws the moving map through the shared backdrop, which also answers the clicks, and lays
 * vertical guidance over it from readings taken anew on each draw.
 */
#include "display/pages/northup/qt/NorthUpPage.h"

#include "core/StringTable.h"
#include "display/instruments/InstrumentFeed.h"
#include "nav/CKestraDoc.h"

namespace kestra {

// Only references are kept, so all three arguments must outlive the page.
NorthUpPage::NorthUpPage(CKestraDoc& doc, MapBackdrop& backdrop, const GuidancePainter& guidance)
    : doc_(doc), backdrop_(backdrop), guidance_(guidance) {}

PageTraits NorthUpPage::Traits() const {
  PageTraits traits;
  traits.movingMap = traits.mapOverlays = traits.approachView = true;
  return traits;
}

PageDrawn NorthUpPage::Draw(PageCanvas& c) {
  const PageGeometry& g = c.geometry;
  // Edit mode returns before any instrument is read, so no guidance appears there.
  if (c.editMode) {
    // Around the edit cursor, without a track.
    backdrop_.Draw(c.painter, g, kPageNorthUp, c.rangeNm, doc_.CurrentPosition(), kNoAngle, false);
    return {g, true};
  }
  // The map goes first because guidance is painted over it; a false result skips both readings and
  // indicator.
  if (backdrop_.Draw(c.painter, g, kPageNorthUp, c.rangeNm, c.position, c.trackTrue, c.approach)) {
    const InstrumentReadings r = ReadInstruments(doc_, doc_.Approach(), c.position, c.trackMag, false, g.unit);
    guidance_.DrawVnavWhenAhead(c.painter, g, r.vnav);
  }
  return {g, true};
}

int NorthUpPage::Hint() const { return strings::kHintMapPage; }

PageClick NorthUpPage::Click(QPoint at) { return backdrop_.Click(at); }

}  // namespace kestra
