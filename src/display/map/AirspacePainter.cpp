/*
 * Paints a finished airspace drawing with Qt and measures label text for whoever lays it out.
 * Strokes go first so that the label boxes cover the lines beneath them.
 */
#include "display/map/AirspacePainter.h"

#include <QPolygon>

#include "display/common/qt/HaloText.h"
#include "display/map/MapText.h"

namespace kestra {

// Measures the text after MapText, the form in which PaintAirspaceLabel draws it, so that box and
// text agree.
int QtLabelMetrics::TextWidth(std::string_view line) const { return metrics_.horizontalAdvance(MapText(line)); }

void PaintAirspace(QPainter& painter, const AirspaceDrawing& drawing, const MapStyle& style) {
  PaintAirspaceStrokes(painter, drawing, style);
  for (const AirspaceLabel& label : drawing.labels)
    PaintAirspaceLabel(painter, label, drawing.labelBackgroundKey, style, QPoint(label.box.left, label.box.top));
}

void PaintAirspaceLabel(QPainter& painter, const AirspaceLabel& label, const std::string& backgroundKey,
                        const MapStyle& style, QPoint topLeft) {
  const QColor colour = style.Colour(label.colourKey);
  // Only the size comes from the label's box, so the label can be painted elsewhere. Right and
  // bottom are exclusive: 10 to 50 is 40 pixels wide.
  const QRect box(topLeft, QSize(label.box.right - label.box.left, label.box.bottom - label.box.top));
  painter.fillRect(box, HaloColour(colour, style.Colour(backgroundKey)));
  painter.setFont(style.normalFont);
  painter.setPen(colour);
  painter.drawText(box, Qt::AlignCenter, MapText(label.text));
}

void PaintAirspaceStrokes(QPainter& painter, const AirspaceDrawing& drawing, const MapStyle& style) {
  for (const AirspaceStroke& stroke : drawing.strokes) {
    QPen pen(style.Colour(stroke.colourKey));
    pen.setWidth(stroke.width);
    if (stroke.dashed) pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    QPolygon line;
    line.reserve(static_cast<int>(stroke.points.size()));
    for (const IntPoint& p : stroke.points) line.append(QPoint(p.x, p.y));
    // A polyline is not closed by Qt: a closed outline needs its first point again at the end.
    painter.drawPolyline(line);
  }
}

}  // namespace kestra
