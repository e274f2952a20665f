/*
 * Draws the satellite sky through QPainter. Paint measures the font, lets BuildSkyScene lay
 * everything out for the client size, then draws the finished scene in a fixed order: circles and
 * cross, bars, markers, texts, so that later parts lie over earlier ones. The helpers turn the
 * scene's points and rectangles into Qt's. Pen and brush may change freely on the way, since Paint
 * saves the painter's state first and restores it at the end.
 */
#include "display/pages/satellite/qt/SatellitePainter.h"

#include <QFontMetrics>
#include <QPolygon>

#include "display/common/qt/QtDisplay.h"

namespace kestra {

namespace {

QPolygon ToPolygon(const std::vector<SkyPoint>& points) {
  QPolygon polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const SkyPoint& point : points) polygon << QPoint(point.x, point.y);
  return polygon;
}

// SkyRect's right and bottom lie just outside the box, while QRect's two-point constructor counts
// both corners as inside, hence the -1: left 10 and right 20 give a width of 10.
QRect ToRect(const SkyRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// A system's mark: filled in the satellite's colour, so the shape tells the system and the
// colour whether it is used.
void DrawMarker(QPainter& p, const SkyMarker& m) {
  const QColor colour = ToQColor(m.colour);
  const int x = m.at.x, y = m.at.y, r = m.radius;
  p.setPen(QPen(colour, 1));
  p.setBrush(colour);
  switch (m.shape) {
    case SkyShape::kCircle: p.drawEllipse(QPoint(x, y), r, r); break;
    case SkyShape::kSquare: p.drawRect(QRect(x - r, y - r, 2 * r, 2 * r)); break;
    // The tips reach one pixel beyond the radius: with r = 4 they lie 5 px from the centre.
    case SkyShape::kDiamond: p.drawPolygon(QPolygon({QPoint(x, y - r - 1), QPoint(x + r + 1, y), QPoint(x, y + r + 1), QPoint(x - r - 1, y)})); break;
    case SkyShape::kTriangleUp: p.drawPolygon(QPolygon({QPoint(x, y - r - 1), QPoint(x + r + 1, y + r), QPoint(x - r - 1, y + r)})); break;
    case SkyShape::kTriangleDown: p.drawPolygon(QPolygon({QPoint(x - r - 1, y - r), QPoint(x + r + 1, y - r), QPoint(x, y + r + 1)})); break;
    case SkyShape::kCross:
      // A cross has no area for the brush to fill, so a wider pen carries the colour.
      p.setPen(QPen(colour, 2));
      p.drawLine(x - r, y - r, x + r, y + r);
      p.drawLine(x - r, y + r, x + r, y - r);
      break;
    case SkyShape::kStar:
      p.setPen(QPen(colour, 2));
      p.drawLine(x - r, y, x + r, y);
      p.drawLine(x, y - r, x, y + r);
      p.drawLine(x - r, y - r, x + r, y + r);
      p.drawLine(x - r, y + r, x + r, y - r);
      break;
  }
  p.setBrush(Qt::NoBrush);
}

}  // namespace

SkyFontMetrics SatellitePainter::Measure(const QFont& font) {
  QFontMetrics metrics(font);
  return {metrics.height(), metrics.averageCharWidth(), metrics.maxWidth()};
}

void SatellitePainter::Paint(QPainter& p, QSize client, const QFont& font, const SkyInput& input) {
  const SkyScene scene = BuildSkyScene(client.width(), client.height(), Measure(font), input);
  p.save();
  p.setFont(font);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ToQColor(sky_colours::kPlot), 1));
  p.drawPolyline(ToPolygon(scene.outerCircle));
  p.drawPolyline(ToPolygon(scene.innerCircle));
  // With the 1 px pen a 2 by 2 QRect is drawn as a mark of 3 by 3 pixels.
  p.drawRect(QRect(scene.centreMark.left, scene.centreMark.top, 2, 2));
  p.drawLine(scene.cross[0].x, scene.cross[0].y, scene.cross[1].x, scene.cross[1].y);
  p.drawLine(scene.cross[2].x, scene.cross[2].y, scene.cross[3].x, scene.cross[3].y);
  for (const SkyBar& bar : scene.bars) {
    const QRect box = ToRect(bar.box);
    if (bar.filled) {
      p.fillRect(box, ToQColor(bar.colour));
    } else {
      p.setPen(QPen(ToQColor(bar.colour), 1));
      // A 1 px pen covers one pixel more than the QRect's width and height, so a 10 px wide box is
      // passed as 9 and covers the same pixels as a filled bar.
      p.drawRect(box.adjusted(0, 0, -1, -1));  // the frame stays inside the box
    }
  }
  for (const SkyMarker& marker : scene.markers) DrawMarker(p, marker);
  for (const SkyText& text : scene.texts) {
    int align = text.align == SkyText::kLeft ? Qt::AlignLeft : text.align == SkyText::kRight ? Qt::AlignRight : Qt::AlignHCenter;
    align |= text.singleLine ? (Qt::AlignVCenter | Qt::TextSingleLine) : (Qt::AlignTop | Qt::TextWordWrap);
    p.setPen(ToQColor(text.colour));
    QString shown = FromEngine(text.text);
    // Line feeds stay in the text, since they break the lines of a wrapped one.
    shown.remove('\r');
    p.drawText(ToRect(text.box), align, shown);
  }
  p.restore();
}

}  // namespace kestra
