/*
 * Paints the satellite page over the whole surface, reading the sky anew on each draw and keeping
 * only the font in between.
 */
#include "display/pages/satellite/qt/SatellitePage.h"

#include "display/common/qt/QtDisplay.h"
#include "display/pages/satellite/SkyFeed.h"
#include "display/pages/satellite/qt/SatellitePainter.h"

namespace kestra {

// Rebuild runs here too, so the first Draw already has its font.
SatellitePage::SatellitePage(CKestraDoc& doc, const DisplayFonts& fonts) : doc_(doc) { Rebuild(fonts); }

PageTraits SatellitePage::Traits() const {
  PageTraits traits;
  traits.navData = false;
  traits.alarmBox = false;
  traits.approachView = true;
  return traits;
}

void SatellitePage::Rebuild(const DisplayFonts& fonts) { font_ = MakeFont(fonts.Font(DisplayFonts::kFixed)); }

PageDrawn SatellitePage::Draw(PageCanvas& canvas) {
  const QSize client = canvas.surface.size();
  // Blackens the full client, since the centred drawing area can be smaller.
  canvas.painter.fillRect(QRect(QPoint(0, 0), client), Qt::black);
  SatellitePainter::Paint(canvas.painter, client, font_, ReadSky(doc_, canvas.linkStatus));
  return {canvas.geometry};
}

}  // namespace kestra
