#include "display/map/AirspacePainter.h"

#include <QPolygon>

#include "display/map/MapText.h"

namespace kestra {

int QtLabelMetrics::TextWidth(std::string_view line) const { return metrics_.horizontalAdvance(MapText(line)); }

void PaintAirspace(QPainter& painter, const AirspaceDrawing& drawing, const MapStyle& style) {
  for (const AirspaceStroke& stroke : drawing.strokes) {
    QPen pen(style.Colour(stroke.colourKey));
    pen.setWidth(stroke.width);
    if (stroke.dashed) pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    QPolygon line;
    line.reserve(static_cast<int>(stroke.points.size()));
    for (const IntPoint& p : stroke.points) line.append(QPoint(p.x, p.y));
    painter.drawPolyline(line);
  }
  if (drawing.labels.empty()) return;
  const QColor background = style.Colour(drawing.labelBackgroundKey);
  painter.setFont(style.normalFont);
  for (const AirspaceLabel& label : drawing.labels) {
    const QRect box(QPoint(label.box.left, label.box.top), QPoint(label.box.right - 1, label.box.bottom - 1));
    painter.fillRect(box, background);
    painter.setPen(style.Colour(label.colourKey));
    painter.drawText(box, Qt::AlignCenter, MapText(label.text));
  }
}

}  // namespace kestra
