#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRect>

#include "display/instruments/HsiGeometry.h"
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"

namespace kestra {

// The HSI as the view draws it on "HSI" and over the map on "Map+HSI": strokes what
// HsiGeometry computes with the scheme's HSI colours. The view sets its centre on every layout
// and its values on every tick.
class HsiGauge {
 public:
  HsiGauge(const ColorTable& colors, const FontSettings& fonts, int dotsPerInch);

  void SetCentre(int x, int y) { geometry_.SetCentre(x, y); }
  void SetValues(const HsiValues& values) { geometry_.SetValues(values); }
  // After a scheme or font change.
  void LoadColours(const FontSettings& fonts);
  const HsiGeometry& Geometry() const { return geometry_; }
  // The square around the rose.
  QRect RoseRect() const {
    const int r = geometry_.RoseRadius();
    return QRect(geometry_.Centre().x - r, geometry_.Centre().y - r, 2 * r, 2 * r);
  }

  // The rose, then the needle group.
  void Draw(QPainter& p) const;
  // Where the rose's numerals and the track read-out go, for the map's labels to keep clear.
  std::vector<PixelRect> NumeralBoxes() const;

 private:
  void DrawRose(QPainter& p) const;
  void DrawNeedleGroup(QPainter& p) const;

  const ColorTable& colors_;
  int dotsPerInch_;
  HsiGeometry geometry_;
  QFont smallFont_;
  QFont largeFont_;
  QColor numeral_, line_, track_, bearing_, needle_, background_;
  QPen tickPen_, tickHaloPen_, bearingPen_, markPen_, arrowPen_, needlePen_;
  QColor numeralHalo_;
};

}  // namespace kestra
