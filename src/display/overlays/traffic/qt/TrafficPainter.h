#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "display/common/DisplayFonts.h"
#include "display/overlays/traffic/TrafficAlertBanner.h"
#include "display/overlays/traffic/TrafficOverlay.h"

namespace kestra {

// Draws the traffic the overlay laid out: symbols and rings in the colour of their threat with
// a dark outline that stands out on land, water and terrain alike, tags with a light halo, the
// faded targets half transparent; and the "TRAFFIC" banner.
class TrafficPainter {
 public:
  explicit TrafficPainter(const DisplayFonts& fonts);
  void Rebuild(const DisplayFonts& fonts);

  TagMeasure Measure() const;
  BannerMeasure BannerMeasures() const;
  void Draw(QPainter& p, const TrafficLayout& layout) const;
  void DrawBanner(QPainter& p, const TrafficBanner& banner) const;

  static QColor ThreatColour(TrafficThreat threat);

 private:
  void DrawTag(QPainter& p, const TrafficTag& tag) const;

  QFont tag_, title_, detail_;
};

}  // namespace kestra
