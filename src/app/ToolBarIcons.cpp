/*
 * Paints the tool-bar pictures with QPainter in place of loading image files. ToolBarIcon prepares
 * a transparent pixmap and picks one drawing function by command number; the functions share only
 * the painter and set their own pens. Coordinates are pixels with y growing downwards, and most
 * shapes are centred on (16, 15.5), the middle of the 32 by 31 area.
 */
#include "app/ToolBarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

#include "nav/CommandIds.h"

namespace kestra {

namespace {

constexpr int kWidth = 32, kHeight = 31;

// The two zoom pictures differ only in the upright bar, which turns the minus into a plus. The
// handle starts at (19, 19), just outside the rim: at 45 degrees the circle of radius 8 around
// (13, 13) reaches about 18.7.
void DrawMagnifier(QPainter& p, bool plus) {
  p.setPen(QPen(Qt::black, 2.5));
  p.drawEllipse(QPointF(13, 13), 8, 8);
  p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19, 19), QPointF(27, 27));
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(QPointF(9, 13), QPointF(17, 13));
  if (plus) p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

void DrawGoTo(QPainter& p) {
  // The direct-to sign: a D crossed by an arrow.
  p.setPen(QPen(Qt::black, 2.5));
  QPainterPath d;
  d.moveTo(8, 6);
  d.lineTo(14, 6);
  // Qt counts angles anticlockwise from three o'clock, so the arc starts at the top, at (14.5, 6),
  // and -180 sweeps it clockwise through the right side to (14.5, 25). arcTo adds the short line
  // from (14, 6) itself.
  d.arcTo(QRectF(5, 6, 19, 19), 90, -180);
  d.lineTo(8, 25);
  d.closeSubpath();
  p.drawPath(d);
  p.setPen(QPen(QColor(200, 0, 200), 2.5));
  p.drawLine(QPointF(2, 15.5), QPointF(28, 15.5));
  // The brush is set only after the D is drawn, which keeps the D hollow and fills just the
  // arrowhead.
  p.setBrush(QColor(200, 0, 200));
  p.drawPolygon(QPolygonF({QPointF(30, 15.5), QPointF(24, 11), QPointF(24, 20)}));
}

void DrawAirport(QPainter& p) {
  p.setPen(QPen(QColor(0, 90, 200), 2.5));
  p.drawEllipse(QPointF(16, 15.5), 10, 10);
  p.setPen(QPen(QColor(0, 90, 200), 4));
  p.drawLine(QPointF(9, 22), QPointF(23, 9));
}

void DrawVor(QPainter& p) {
  QPolygonF hexagon;
  for (int i = 0; i < 6; ++i) {
    double a = (60.0 * i) * 3.14159265358979 / 180.0;
    // Corners lie 60 degrees apart at radius 11: i = 0 gives (27, 15.5) and i = 1 about (21.5,
    // 25), so the hexagon has a corner at each side and a flat top and bottom.
    hexagon << QPointF(16 + 11 * std::cos(a), 15.5 + 11 * std::sin(a));
  }
  p.setPen(QPen(QColor(0, 110, 0), 2.5));
  p.drawPolygon(hexagon);
  // Set after the hexagon so that only the centre dot is filled.
  p.setBrush(QColor(0, 110, 0));
  p.drawEllipse(QPointF(16, 15.5), 2.5, 2.5);
}

void DrawNdb(QPainter& p) {
  p.setPen(QPen(QColor(150, 60, 0), 2, Qt::DotLine));
  p.drawEllipse(QPointF(16, 15.5), 11, 11);
  p.drawEllipse(QPointF(16, 15.5), 7, 7);
  // Without this the dot would get the dotted outline of the rings.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 60, 0));
  p.drawEllipse(QPointF(16, 15.5), 3, 3);
}

void DrawFix(QPainter& p) {
  p.setPen(QPen(Qt::black, 2.5));
  p.drawPolygon(QPolygonF({QPointF(16, 5), QPointF(27, 25), QPointF(5, 25)}));
}

}  // namespace

QIcon ToolBarIcon(int command) {
  QPixmap pixmap(kWidth, kHeight);
  // A new pixmap has undefined content, so it is cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (command) {
    case cmd::kGoTo: DrawGoTo(p); break;
    case cmd::kAirportLayer: DrawAirport(p); break;
    case cmd::kVorLayer: DrawVor(p); break;
    case cmd::kNdbLayer: DrawNdb(p); break;
    case cmd::kFixLayer: DrawFix(p); break;
    case cmd::kZoomOut: DrawMagnifier(p, false); break;
    case cmd::kZoomIn: DrawMagnifier(p, true); break;
    // An unknown command gives a fully transparent icon of the usual size, not a null one.
    default: break;
  }
  // Finishes the painting before the pixmap is handed to the icon.
  p.end();
  return QIcon(pixmap);
}

}  // namespace kestra
