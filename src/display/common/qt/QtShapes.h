/*
 * Hands the model's points, rectangles, segments and point lists to Qt with their values
 * unchanged.
 */
#pragma once
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include "display/common/PixelShapes.h"

namespace kestra {

// The model's pixel values as Qt takes them.
inline QPoint ToQPoint(IntPoint p) { return {p.x, p.y}; }
// Built from width and height, not from two corners, since QRect counts its right and bottom edges
// as inside.
inline QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline void DrawSegment(QPainter& p, const Segment& s) { p.drawLine(ToQPoint(s.from), ToQPoint(s.to)); }
template <typename Points>
QPolygon ToQPolygon(const Points& points) {
  QPolygon polygon;
  for (const IntPoint& point : points) polygon << ToQPoint(point);
  return polygon;
}

}  // namespace kestra
