#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>
#include <string>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/model/LoadingProgress.h"
#include "display/common/PageGeometry.h"
#include "display/pages/satellite/SkyPlot.h"

namespace kestra {

// Draws the view's screens into its off-screen surface: the loading screen and load report,
// the receiver status screen, the pages, the blinking warning and alarm 0's box. Colours are
// taken from the table when the painter is (re)built, so a scheme change needs Rebuild().
class PagePainter {
 public:
  PagePainter(const ColorTable& colors, const DisplayFonts& fonts);
  // After a colour-scheme or font change.
  void Rebuild(const DisplayFonts& fonts);

  const QFont& Font(DisplayFonts::Role role) const { return fonts_[role]; }

  // The loading screen (progress bar) or, with the report, its heading and text.
  void DrawLoading(QPainter& p, QSize client, const LoadingProgress& loading, int dotsPerInch);
  // Before a receiver has been found: the satellite page over the splash.
  void DrawStatus(QPainter& p, QSize client, const SkyInput& satellites);
  // The receiver's own flag ("DEAD RECKONING", "RECEIVER IN SIMULATOR MODE"): black on amber,
  // framed, centred below the top band; nothing for an empty text.
  void DrawReceiverFlag(QPainter& p, QSize client, const std::string& text);
  // The loading screen's text colour.
  static constexpr QRgb kLoadingText = qRgb(32, 0, 255);

 private:
  void EnsureSplash(QSize size);

  std::array<QFont, DisplayFonts::kCount> fonts_;
  QImage splash_;
};

}  // namespace kestra
