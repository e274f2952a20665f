/*
 * Draws text as an outline path, stroked in the halo colour and then filled in the text colour.
 * The box form only works out a top-left corner and hands over to the point form. Both take the
 * halo colour as an argument and do not call HaloColour themselves.
 */
#include "display/common/qt/HaloText.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>

#include "display/common/Contrast.h"

namespace kestra {
namespace {
RgbColor ToRgb(const QColor& c) {
  return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}
}  // namespace

QColor HaloColour(const QColor& text, const QColor& preferred) {
  const RgbColor halo = ReadableBacking(ToRgb(text), ToRgb(preferred));
  return QColor(halo.red, halo.green, halo.blue);
}

int HaloWidth(const QFont& font) {
  // pixelSize() is -1 for a font sized in points; the line height stands in for it then.
  const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
  // A font of 20 pixels gets 3; one of 9 would get 1 and is raised to 2.
  return std::clamp(size / 6, 2, 5);
}

void DrawHaloText(QPainter& painter, QPointF topLeft, const QFont& font, const QString& text, const QColor& colour,
                  const QColor& halo) {
  if (text.isEmpty()) return;
  const QFontMetrics metrics(font);
  QPainterPath path;
  // addText places the baseline, so the ascent brings the top-left corner down to it.
  path.addText(topLeft + QPointF(0, metrics.ascent()), font, text);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The halo is the glyphs' outline stroked twice as wide as the ring it leaves outside them.
  painter.strokePath(path, QPen(halo, 2 * HaloWidth(font), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(path, colour);
  painter.restore();
}

void DrawHaloText(QPainter& painter, const QRect& box, int flags, const QFont& font, const QString& text,
                  const QColor& colour, const QColor& halo) {
  const QFontMetrics metrics(font);
  const int w = metrics.horizontalAdvance(text), h = metrics.height();
  qreal x = box.left(), y = box.top();
  // QRect::right() is left + width - 1, hence the + 1: a box from 10, 100 wide, with text 40 wide
  // gives 109 + 1 - 40 = 70.
  if (flags & Qt::AlignRight) x = box.right() + 1 - w;
  else if (flags & Qt::AlignHCenter) x = box.left() + (box.width() - w) / 2.0;
  if (flags & Qt::AlignBottom) y = box.bottom() + 1 - h;
  else if (flags & Qt::AlignVCenter) y = box.top() + (box.height() - h) / 2.0;
  DrawHaloText(painter, QPointF(x, y), font, text, colour, halo);
}

}  // namespace kestra
