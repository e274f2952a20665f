#pragma once
#include <QPainter>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/PageGeometry.h"
#include "display/model/instruments/EfisArc.h"
#include "display/model/instruments/InstrumentReadings.h"
#include "display/view/instruments/HsiGauge.h"
#include "display/view/instruments/InstrumentPainter.h"

namespace kestra {

// The instruments of the pages, drawn over the map (or the plain page) in the pages' order:
// the HSI on "Map+HSI" and "HSI", the EFIS arc on "EFIS", the approach needles and track box
// while the approach guidance is active, the vertical-navigation indicator on the pages with
// the map overlays while a constraint lies ahead.
class InstrumentPages {
 public:
  InstrumentPages(const ColorTable& colors, const DisplayFonts& fonts, const FontSettings& fontSettings,
                  int dotsPerInch);
  // After a scheme or font change.
  void Rebuild(const DisplayFonts& fonts, const FontSettings& fontSettings);
  // A new layout: the HSI's centre and, on "EFIS", the arc.
  void LayoutChanged(const PageGeometry& g, int page);
  // The HSI's values of this tick.
  void SetHsiValues(const HsiValues& values) { hsi_.SetValues(values); }

  // The instruments of `page` over what is drawn already. With the approach guidance active
  // `g` is the page centred on its middle, as the map was drawn for it.
  void DrawOver(QPainter& p, int page, const PageGeometry& g, const InstrumentReadings& readings) const;

  // What the instruments of `page` draw over the map, for its labels to keep clear.
  std::vector<PixelRect> NumeralBoxes(int page, double track, bool approachActive) const;

  const HsiGauge& Hsi() const { return hsi_; }
  const EfisArc& Arc() const { return arc_; }
  const InstrumentPainter& Painter() const { return painter_; }

 private:
  int dotsPerInch_;
  HsiGauge hsi_;
  InstrumentPainter painter_;
  EfisArc arc_;
};

}  // namespace kestra
