#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>
#include <string>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/shell/LoadingProgress.h"
#include "display/common/PageGeometry.h"
#include "display/pages/satellite/SkyPlot.h"

namespace kestra {

// Draws the screens before the pages into the off-screen surface: the loading screen, the load
// report's heading and the receiver status screen, over the splash picture. Fonts are taken when
// the painter is (re)built.
class StartupPainter {
 public:
  StartupPainter(const ColorTable& colors, const DisplayFonts& fonts);
  // After a colour-scheme or font change.
  void Rebuild(const DisplayFonts& fonts);

  const QFont& Font(DisplayFonts::Role role) const { return fonts_[role]; }

  // The loading screen (progress bar) or, with the report, its heading and text.
  void DrawLoading(QPainter& p, QSize client, const LoadingProgress& loading, int dotsPerInch);
  // Before a receiver has been found: the satellite page over the splash.
  void DrawStatus(QPainter& p, QSize client, const SkyInput& satellites);
  // The loading screen's text colour.
  static constexpr QRgb kLoadingText = qRgb(32, 0, 255);

 private:
  void EnsureSplash(QSize size);

  std::array<QFont, DisplayFonts::kCount> fonts_;
  QImage splash_;
};

}  // namespace kestra
