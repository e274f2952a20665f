/*
 * Measures the nav-data boxes and draws them. Rebuild caches fonts, colours and two sets of sizes;
 * Metrics picks a set by page width, and the boxes laid out with it go to Draw together with that
 * same set. Draw recognises the compact form by its sizes, so the metrics must be passed on
 * unchanged, and those taken before a Rebuild must be fetched again.
 */
#include "display/navdata/qt/NavDataPainter.h"

#include <QFontMetrics>
#include <algorithm>

#include "display/common/qt/QtDisplay.h"

namespace kestra {

// The colour table is held by reference: it must outlive the painter, and Rebuild picks up changes
// made to it.
NavDataPainter::NavDataPainter(const ColorTable& colors, const DisplayFonts& fonts) : colors_(colors) {
  Rebuild(fonts);
}

void NavDataPainter::Rebuild(const DisplayFonts& fonts) {
  caption_ = MakeFont(fonts.Font(DisplayFonts::kSmall));
  value_ = MakeFont(fonts.Font(DisplayFonts::kNormal));
  small_ = MakeFont(fonts.Font(DisplayFonts::kSmall));
  border_ = SchemeColor(colors_, "nav.border");
  background_ = SchemeColor(colors_, "nav.background");
  text_ = SchemeColor(colors_, "nav.text");
  header_ = SchemeColor(colors_, "nav.header");
  headerBackground_ = SchemeColor(colors_, "nav.header.background");
  // The glyphs are built from these two colours, so the new scheme must be read first.
  arrows_.Rebuild(background_, text_);

  // Each form is as wide as its longest value and caption, with a few pixels of air.
  const QFontMetrics captions(caption_);
  const QFontMetrics values(value_);
  const QFontMetrics position(small_);
  const int captionHeight = captions.height() + 2;
  const int valueHeight = values.height() + 4;
  const int positionHeight = captionHeight + 2 * position.height() + 4;
  int positionWidth = 0;
  for (const QString& line : FromEngine(NavDataFields::PositionText(GeoPoint(-0.8, -2.1))).split('\n'))
    positionWidth = std::max(positionWidth, position.horizontalAdvance(line));
  // Starting from the position's width makes every box wide enough for the coordinates, as all
  // boxes of a form share one width.
  auto width = [&](std::initializer_list<const char*> valueTexts, std::initializer_list<const char*> captionTexts,
                   const QFontMetrics& values) {
    int w = positionWidth;
    for (const char* t : valueTexts) w = std::max(w, values.horizontalAdvance(t));
    for (const char* t : captionTexts) w = std::max(w, captions.horizontalAdvance(t));
    return w + 10;
  };
  // The cross-track's arrow takes the last quarter of its box.
  auto withArrow = [](int w, const QFontMetrics& values) {
    // The arrow starts at three quarters of the box. A text 60 wide asks for 80, whose three
    // quarters are 60 again; the glyph's own size comes on top.
    return std::max(w, values.horizontalAdvance("88.8  ") * 4 / 3 + DirectionGlyphs::kSize);
  };
  narrow_ = {withArrow(width({"888 kph", "888.8", "23:59:59"}, {"X-TRK - km", "DIST - km", "ALT - ft"}, values), values),
             captionHeight + valueHeight, captionHeight, positionHeight};
  // Only the value font differs from the other form, so the caption band and the position box keep
  // their heights.
  compact_ = {withArrow(width({"888 kph", "888.8", "23:59:59"}, {"X-TRK - km", "DIST - km", "ALT - ft"}, position),
                        position),
              captionHeight + position.height() + 4, captionHeight, positionHeight};
}

NavBoxMetrics NavDataPainter::Metrics(int pageWidth) const {
  return pageWidth >= kCompactPageWidth ? narrow_ : compact_;
}

void NavDataPainter::Draw(QPainter& p, const NavBoxMetrics& metrics, const std::vector<NavBox>& boxes) const {
  const bool compact = metrics.boxHeight == compact_.boxHeight && metrics.boxWidth == compact_.boxWidth;
  p.save();
  p.setBackgroundMode(Qt::TransparentMode);
  for (const NavBox& box : boxes) {
    const QRect outer(box.rect.left, box.rect.top, box.rect.Width(), box.rect.Height());
    const int band = metrics.captionHeight;
    const QRect caption(outer.left(), outer.top(), outer.width(), band);
    // Leaves one pixel for the border at the left, right and bottom; the caption band covers the
    // top.
    const QRect inner(outer.left() + 1, outer.top() + band, outer.width() - 2, outer.height() - band - 1);
    p.fillRect(caption, box.swapCaption ? header_ : headerBackground_);
    p.setPen(box.swapCaption ? headerBackground_ : header_);
    p.setFont(caption_);
    p.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, FromEngine(box.caption));
    p.fillRect(inner, background_);
    p.setPen(border_);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines just outside the given size, so the
    // rectangle shrinks by one to stay within the box. The border comes after both fills, which
    // would otherwise cover it.
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    // A value that is blinked off still leaves its caption, background and border in place.
    if (box.value.empty()) continue;
    p.setPen(text_);
    if (box.kind == NavBox::kPosition) {
      p.setFont(small_);
      // The single-line flag is left out because it would turn the break between the two
      // coordinates into a blank.
      p.drawText(inner, Qt::AlignCenter, FromEngine(box.value));
      continue;
    }
    p.setFont(compact ? small_ : value_);
    p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, FromEngine(box.value));
    if (box.arrow >= 0)
      arrows_.Draw(p, inner.left() + inner.width() * 3 / 4, inner.center().y() - DirectionGlyphs::kSize / 2, box.arrow);
  }
  p.restore();
}

}  // namespace kestra
