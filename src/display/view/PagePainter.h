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
#include "display/common/PixelShapes.h"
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
  // A page whose drawing has no subsystem yet: its background and its name.
  void DrawPageBase(QPainter& p, const PageGeometry& g, int page);
  // A due alarm or the gear warning over the whole page.
  void DrawWarning(QPainter& p, QSize client, const std::string& text);
  // The receiver's own flag ("DEAD RECKONING", "RECEIVER IN SIMULATOR MODE"): black on amber,
  // framed, centred below the top band; nothing for an empty text.
  void DrawReceiverFlag(QPainter& p, QSize client, const std::string& text);
  // "SIM-MODE" in the top band, right-aligned, on the colour under it.
  void DrawSimMode(QPainter& p, const QImage& surface, const PageGeometry& g);
  // Where DrawSimMode draws.
  QRect SimModeRect(const PageGeometry& g) const;
  PixelRect SimModeBox(const PageGeometry& g) const {
    const QRect r = SimModeRect(g);
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  }
  // Alarm 0's corner box, `top` pixels from the top; returns its rectangle for clicks (empty
  // without a text). A due alarm's message blinks: on the paints where it is not `shown` the
  // box keeps its place (and stays clickable) but nothing is drawn.
  QRect DrawAlarm0Box(QPainter& p, QSize client, const std::string& text, bool shown, int top);
  // Where alarm 0's box goes: 10 px from the top, or below the band of "SIM-MODE" on the pages
  // that show it, so that neither hides the other.
  // "EXPIRED DATABASE" in the top-left corner of a map page, for as long as it is so.
  // Returns where it drew.
  PixelRect DrawExpiredMark(QPainter& p, const QImage& surface);
  static int Alarm0BoxTop(bool simModeShown) { return simModeShown ? kSimModeBand + 4 : 10; }

  // The height of the band at the top of the map pages that holds "SIM-MODE".
  static constexpr int kSimModeBand = 50;

  // The loading screen's text colour.
  static constexpr QRgb kLoadingText = qRgb(32, 0, 255);

 private:
  void EnsureSplash(QSize size);

  const ColorTable& colors_;
  std::array<QFont, DisplayFonts::kCount> fonts_;
  QImage splash_;
};

}  // namespace kestra
