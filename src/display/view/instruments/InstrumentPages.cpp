/*
 * Chooses the instruments for a page and hands the drawing to the HSI gauge and the instrument
 * painter, keeping the arc's geometry between calls. LayoutChanged has to run before drawing,
 * since it places both the gauge and the arc. Active approach guidance takes precedence over the
 * page's own instrument, in DrawOver and NumeralBoxes alike.
 */
#include "display/view/instruments/InstrumentPages.h"

#include "display/common/DisplayPage.h"

namespace kestra {

InstrumentPages::InstrumentPages(const ColorTable& colors, const DisplayFonts& fonts, const FontSettings& fontSettings,
                                 int dotsPerInch)
    : dotsPerInch_(dotsPerInch), hsi_(colors, fontSettings, dotsPerInch), painter_(colors, fonts) {}

void InstrumentPages::Rebuild(const DisplayFonts& fonts, const FontSettings& fontSettings) {
  hsi_.LoadColours(fontSettings);
  painter_.Rebuild(fonts);
}

void InstrumentPages::LayoutChanged(const PageGeometry& g, int page) {
  hsi_.SetCentre(g.centreX, g.centreY);
  // The arc keeps its earlier layout on other pages; DrawOver and NumeralBoxes read it for this
  // page alone.
  if (page == kPageEfis) arc_.Layout(g.width, g.height, {g.centreX, g.centreY}, dotsPerInch_);
}

std::vector<PixelRect> InstrumentPages::NumeralBoxes(int page, double track, bool approachActive) const {
  // DrawOver then draws neither the HSI nor the arc, so there are no numerals to avoid.
  if (approachActive) return {};
  if (page == kPageMapHsi) return hsi_.NumeralBoxes();
  if (page == kPageEfis) return painter_.ArcNumeralBoxes(arc_, track);
  return {};
}

void InstrumentPages::DrawOver(QPainter& p, int page, const PageGeometry& g, const InstrumentReadings& r) const {
  if (r.approachActive) {
    painter_.DrawApproachGuidance(p, {g.centreX, g.centreY}, r.approach);
    // The gap comes from the resolution rather than from arc_, which may not have been laid out
    // for this page.
    painter_.DrawTrackBox(p, g.centreX, painter_.TrackBoxTopOnArc(EfisArc::TopGap(dotsPerInch_)), r.track);
  } else if (page == kPageMapHsi || page == kPageHsi) {
    hsi_.Draw(p);
  } else if (page == kPageEfis) {
    painter_.DrawEfisArc(p, arc_, r.track, r.bearing, r.crossTrackNm, r.unit);
  }
  // The profile's indicator goes with the map overlays, which every map page and the HSI
  // page draw.
  const bool overlays = page == kPageMap || page == kPageMapHsi || page == kPageHsi || page == kPageEfis ||
                        page == kPageNorthUp || r.approachActive;
  if (overlays && r.vnav.targetAltitudeFt != kNoAltitude) painter_.DrawVnavIndicator(p, g, r.vnav);
}

}  // namespace kestra
