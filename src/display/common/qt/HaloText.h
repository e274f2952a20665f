#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

namespace kestra {

// Text that reads over anything (terrain, water, a map under an instrument): each glyph
// ringed by a halo of a colour it contrasts with, anti-aliased.

// The halo for a text colour: `preferred` (the page's background) when the two reach 4.5:1,
// else black or white.
QColor HaloColour(const QColor& text, const QColor& preferred);

// The halo's width around each glyph, in pixels, for a font.
int HaloWidth(const QFont& font);

// `text` with the top-left corner of its line box at `topLeft`.
void DrawHaloText(QPainter& painter, QPointF topLeft, const QFont& font, const QString& text, const QColor& colour,
                  const QColor& halo);
// The same placed in `box` by the alignment `flags` (Qt::AlignLeft, AlignRight, AlignHCenter,
// AlignTop, AlignBottom, AlignVCenter), on one line.
void DrawHaloText(QPainter& painter, const QRect& box, int flags, const QFont& font, const QString& text,
                  const QColor& colour, const QColor& halo);

}  // namespace kestra
