// The instruments' own drawing of each page at 1280 x 800, over a page already filled as the
// map would leave it: the HSI (Map+HSI and HSI), the EFIS arc with its bearing pointer, track
// box and cross-track text, and the approach display; each with the vertical-navigation
// indicator of a constraint ahead. The map's own cost is measured by ViewBench, whose main()
// makes the application object the fonts need.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/DisplayPage.h"
#include "display/instruments/InstrumentReadings.h"
#include "display/instruments/TrackBox.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/instruments/qt/HsiGauge.h"
#include "display/pages/efis/EfisArc.h"
#include "display/pages/efis/qt/EfisArcPainter.h"

namespace {

// A leg 0.3 nm off to the right, the waypoint ahead and a descent to 3000 ft in 8 nm.
kestra::InstrumentReadings Flying(int pageUnit, bool approach) {
  kestra::InstrumentReadings r;
  r.track = 47.3;
  r.bearing = 62.0;
  r.crossTrackNm = 0.3;
  r.approachActive = approach;
  r.approach = {1.2, 0.3, 1400, 1000, 1.2, pageUnit};
  r.vnav = {3000, -0.05, 8.0, 4500, 120.0, pageUnit};
  return r;
}

void DrawInstruments(benchmark::State& state, int page, bool approach) {
  kestra::ColorTable colors;
  const kestra::FontSettings fontSettings;
  const kestra::DisplayFonts fonts(fontSettings, 96);
  const kestra::GuidancePainter guidance(colors, fonts);
  kestra::HsiGauge hsi(colors, fontSettings, 96);
  kestra::EfisArc arc;
  const kestra::EfisArcPainter arcPainter(colors, fonts, guidance);
  const kestra::PageGeometry g = kestra::PageGeometry::Compute(1280, 800, approach ? kestra::kPageMap : page);
  hsi.SetCentre(g.centreX, g.centreY);
  if (page == kestra::kPageEfis) arc.Layout(g.width, g.height, {g.centreX, g.centreY}, 96);
  hsi.SetValues(kestra::ComputeHsiValues(47.3, 55.0, 1.2, 235.0, 62.0));
  kestra::PageGeometry drawn = g;
  if (approach) drawn.centreY = g.height / 2;
  const kestra::InstrumentReadings readings = Flying(g.unit, approach);
  QImage surface(1280, 800, QImage::Format_RGB32);
  surface.fill(QColor(238, 232, 170));
  for (auto _ : state) {
    QPainter p(&surface);
    // What the page (or, during the approach, the approach display) draws over the map.
    if (approach) {
      guidance.DrawApproachGuidance(p, {drawn.centreX, drawn.centreY}, readings.approach);
      guidance.DrawTrackBox(p, drawn.centreX, guidance.TrackBoxTopOnArc(kestra::TrackBoxGap(96)), readings.track);
    } else if (page == kestra::kPageEfis) {
      arcPainter.Draw(p, arc, readings.track, readings.bearing, readings.crossTrackNm, readings.unit);
    } else {
      hsi.Draw(p);
    }
    guidance.DrawVnavWhenAhead(p, drawn, readings.vnav);
    p.end();
    benchmark::DoNotOptimize(surface.constBits());
  }
}

// Arg: the page (1 Map+HSI, 2 HSI, 3 EFIS).
void BM_DrawInstruments(benchmark::State& state) { DrawInstruments(state, static_cast<int>(state.range(0)), false); }
BENCHMARK(BM_DrawInstruments)->Arg(kestra::kPageMapHsi)->Arg(kestra::kPageHsi)->Arg(kestra::kPageEfis)
    ->Unit(benchmark::kMicrosecond);

void BM_DrawApproachGuidance(benchmark::State& state) { DrawInstruments(state, kestra::kPageMap, true); }
BENCHMARK(BM_DrawApproachGuidance)->Unit(benchmark::kMicrosecond);

}  // namespace
