/*
 * Paints a warning text over the whole client area, or alarm 0's text in a small box near the
 * right edge. Both look up the same two scheme colours at each call but use fonts cached by
 * Rebuild, so a font change shows only after Rebuild.
 */
#include "display/alarms/qt/AlarmPainter.h"

#include <QFontMetrics>

#include "display/common/qt/QtDisplay.h"

namespace kestra {

AlarmPainter::AlarmPainter(const ColorTable& colors, const DisplayFonts& fonts) : colors_(colors) { Rebuild(fonts); }

void AlarmPainter::Rebuild(const DisplayFonts& fonts) {
  large_ = MakeFont(fonts.Font(DisplayFonts::kLarge));
  small_ = MakeFont(fonts.Font(DisplayFonts::kSmall));
}

void AlarmPainter::DrawWarning(QPainter& p, QSize client, const std::string& text) const {
  const QRect area(QPoint(0, 0), client);
  p.fillRect(area, SchemeColor(colors_, "geo.land"));
  p.setPen(SchemeColor(colors_, "hsi.numeral"));
  p.setFont(large_);
  p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, FromEngine(text));
}

QRect AlarmPainter::DrawAlarm0Box(QPainter& p, QSize client, const std::string& text, bool shown, int top) const {
  if (text.empty()) return {};
  p.setFont(small_);
  // The label is measured with the painter's font, so setFont must come first.
  QFontMetrics metrics(p.font());
  const QString label = FromEngine(text);
  const int w = metrics.horizontalAdvance(label) + 8;
  const int h = metrics.height() + 4;
  // Leaves 10 pixels free on the right: a client 400 wide and a label 50 wide give w = 58 and a
  // left edge at 332.
  QRect box(client.width() - 10 - w, top, w, h);
  if (!shown) return box;
  p.fillRect(box, SchemeColor(colors_, "geo.land"));
  p.setPen(SchemeColor(colors_, "hsi.numeral"));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
  return box;
}

}  // namespace kestra
