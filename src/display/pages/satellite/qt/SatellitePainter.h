#pragma once
#include <QFont>
#include <QPainter>
#include <QSize>

#include "display/pages/satellite/SkyPlot.h"

namespace kestra {

// Paints the satellite page's scene: the sky plot, the signal bars with the satellites'
// numbers, the differential indicator and the link status line. Also drawn over the splash
// picture while the receiver is awaited.
class SatellitePainter {
 public:
  static SkyFontMetrics Measure(const QFont& font);
  static void Paint(QPainter& p, QSize client, const QFont& font, const SkyInput& input);
};

}  // namespace kestra
