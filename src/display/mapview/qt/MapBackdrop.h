#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>

#include "core/Geodesy.h"
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/PageGeometry.h"
#include "display/common/qt/Page.h"
#include "display/mapview/qt/MapPageRenderer.h"

namespace kestra {

// What the moving-map pages draw under everything else: the map of the page or, until there
// is one (no data, no position, the first frame still building), the plain page with its name
// and the aircraft's place; and the simulator's "SIM-MODE" mark over the map.
class MapBackdrop {
 public:
  // The height of the band at the top of the map pages that holds "SIM-MODE".
  static constexpr int kSimModeBand = 50;

  MapBackdrop(MapPageRenderer& map, const ColorTable& colors, const DisplayFonts& fonts);
  // After a colour-scheme or font change.
  void Rebuild(const DisplayFonts& fonts);

  // The map of `page` at `position` (`trackTrueDeg` the true track, kNoAngle unknown;
  // `approach` the approach guidance as the last tick found it), else the plain page; true
  // when the map was drawn.
  bool Draw(QPainter& p, const PageGeometry& g, int page, int rangeNm, const GeoPoint& position,
            double trackTrueDeg, bool approach);
  // The plain page: its background, its name and, on the moving-map pages, the aircraft's
  // place.
  void DrawPlain(QPainter& p, const PageGeometry& g, int page) const;
  // "SIM-MODE" in the top band, right-aligned, on the colour under it.
  void DrawSimMode(QPainter& p, const QImage& surface, const PageGeometry& g) const;
  // Where DrawSimMode draws.
  PixelRect SimModeBox(const PageGeometry& g) const;
  // "EXPIRED DATABASE" in the top-left corner, for as long as it is so.
  // Returns where it drew.
  PixelRect DrawExpiredMark(QPainter& p, const QImage& surface) const;

  // A click on the map last drawn: taken when a label answered it.
  PageClick Click(QPoint at) { return map_.HitTest(at.x(), at.y()) ? PageClick::kTaken : PageClick::kNone; }

  MapPageRenderer& Map() { return map_; }

 private:
  MapPageRenderer& map_;
  const ColorTable& colors_;
  QFont large_;
  QFont normal_;
};

}  // namespace kestra
