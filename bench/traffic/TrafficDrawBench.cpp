/*
 * Times laying out and painting a fixed traffic picture on an off-screen image. The targets, view,
 * fonts and painter are built once before the timed loop; each pass then lays out and draws. The
 * layout takes its text sizes from the painter that later draws it, so tags are spaced by the same
 * fonts they are drawn in.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "display/common/DisplayFonts.h"
#include "display/overlays/traffic/TrafficOverlay.h"
#include "display/overlays/traffic/qt/TrafficPainter.h"

namespace kestra {
namespace {

constexpr double kNm = 1.0 / kNmPerRad;

// Fifty targets within 10 nm around Westchester, every tenth an alert.
TrafficPicture Fifty(const GeoPoint& own) {
  TrafficPicture picture;
  for (uint32_t i = 0; i < 50; ++i) {
    TrafficTarget t;
    t.id = {TrafficId::Space::kIcao, 0xA00000 + i};
    // Bearings step once round the circle while the distance grows, a spiral: i = 49 gives 352.8
    // degrees and 10.1 nm.
    const double bearing = i * 7.2 * kRadPerDeg, nm = 0.3 + i * 0.2;
    t.placed = true;
    // Meridians close up away from the equator, so the eastward offset is divided by the cosine of
    // the latitude.
    t.position = GeoPoint(own.lat + nm * kNm * std::cos(bearing), own.lon + nm * kNm * std::sin(bearing) / std::cos(own.lat));
    t.distanceNm = nm;
    t.relativeAltitudeFt = -2000 + static_cast<int>(i) * 80;
    t.verticalSpeedFpm = i % 3 == 0 ? 700 : 0;
    t.trackTrueDeg = i * 13.0;
    t.callsign = "N" + std::to_string(100 + i);
    // The alert test comes first: 5 alerts, 25 proximate (the odd ones) and 20 others.
    t.threat = i % 10 == 0 ? TrafficThreat::kAlert : i % 2 ? TrafficThreat::kProximate : TrafficThreat::kOther;
    picture.targets.push_back(t);
  }
  return picture;
}

// The traffic's part of painting a map page of 1280 x 800 with 50 targets: laid out (tags
// placed clear of one another) and drawn over the map.
void BM_MapPageTrafficFiftyTargets(benchmark::State& state) {
  int argc = 1;
  char name[] = "bench_traffic_draw";
  char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const DisplayFonts fonts(FontSettings{}, 96);
  TrafficPainter painter(fonts);
  QImage page(1280, 800, QImage::Format_RGB32);
  page.fill(Qt::lightGray);
  TrafficMapView view;
  view.aircraft = {640, 430};
  view.rangeNm = 8;
  view.pixelsPerNm = 430.0 / 8;
  view.upTrueDeg = 45;
  view.page = {0, 0, 1280, 800};
  view.ownPosition = GeoPoint(41.067 * kRadPerDeg, -73.708 * kRadPerDeg);
  const TrafficPicture picture = Fifty(view.ownPosition);
  size_t tags = 0;
  for (auto _ : state) {
    // A new space for each pass, so that every layout starts from the same state.
    OwnTagSpace space;
    const TrafficLayout layout = LayOutTraffic(picture, view, painter.Measure(), space);
    QPainter p(&page);
    painter.Draw(p, layout);
    tags = layout.tags.size();
  }
  state.counters["tags_placed"] = static_cast<double>(tags);
}
BENCHMARK(BM_MapPageTrafficFiftyTargets)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestra
