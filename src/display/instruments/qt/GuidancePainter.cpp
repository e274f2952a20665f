/*
 * Paints the guidance overlays with Qt. Rebuild caches the fonts, box measures, colours and pens,
 * and the drawing methods only read them, so it has to run again after a font or scheme change.
 * The approach and vertical-navigation displays turn their inputs into texts and offsets and both
 * go through DrawGuidance, which takes its positions from a GuidanceLayout. DrawGlyphText works in
 * the painter state its caller has set up, while the other drawing methods save and restore that
 * state.
 */
#include "display/instruments/qt/GuidancePainter.h"

#include <QFontMetrics>

#include "core/StringTable.h"
#include "display/instruments/GuidanceText.h"
#include "display/common/qt/HaloText.h"
#include "display/common/qt/QtShapes.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

// The colour table is held by reference and read again on each Rebuild, so it must outlive the
// painter.
GuidancePainter::GuidancePainter(const ColorTable& colors, const DisplayFonts& fonts) : colors_(colors) {
  Rebuild(fonts);
}

void GuidancePainter::Rebuild(const DisplayFonts& fonts) {
  normal_ = MakeFont(fonts.Font(DisplayFonts::kNormal));
  trackFont_ = MakeFont(fonts.Font(DisplayFonts::kTrackBox));
  caption_ = MakeFont(fonts.Font(DisplayFonts::kSmall));
  // Measured only after trackFont_ is made; the fixed "888" keeps the box the same size whatever
  // track it shows.
  const QFontMetrics track(trackFont_);
  trackBoxHalfWidth_ = TrackBoxHalfWidth(track.horizontalAdvance("888"));
  trackBoxHeight_ = TrackBoxHeight(track.height());
  line_ = SchemeColor(colors_, "hsi.line");
  needle_ = SchemeColor(colors_, "hsi.needle");
  track_ = SchemeColor(colors_, "hsi.track");
  land_ = SchemeColor(colors_, "geo.land");
  background_ = SchemeColor(colors_, "map.background");
  needlePen_ = QPen(needle_, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  scalePen_ = QPen(line_, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  glyphs_.Rebuild(SchemeColor(colors_, "map.info.background"), SchemeColor(colors_, "map.info.text"));
}

// Measures and draws in the font already set on the painter, so the caller sets it first. The pen
// is left at the needle colour.
void GuidancePainter::DrawGlyphText(QPainter& p, QPoint at, const std::string& text, QPoint glyphOffset) const {
  const GlyphText shown = SplitGlyph(text);
  const QString words = FromEngine(shown.text);
  const QFontMetrics metrics(p.font());
  const QRect box(at, QSize(metrics.horizontalAdvance(words), metrics.height()));
  p.fillRect(box, HaloColour(needle_, land_));
  p.setPen(needle_);
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, words);
  // Left plus width, because QRect::right() is one pixel less: a box at 10 that is 30 wide gives
  // 40, and 44 with a glyph offset of 4.
  glyphs_.Draw(p, box.left() + box.width() + glyphOffset.x(), box.top() + glyphOffset.y(), shown.glyph);
}

void GuidancePainter::DrawTrackBox(QPainter& p, int centreX, int top, double track) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);  // a crisp one-pixel frame
  const QRect box = ToQRect(TrackBoxAt(centreX, top));
  p.fillRect(box, background_);
  p.setPen(QPen(track_, 1));
  p.setBrush(Qt::NoBrush);
  // A one-pixel pen outlines a rectangle one pixel larger than its size, so a 44 px box is drawn
  // as 43 to keep the frame on the fill.
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.setFont(trackFont_);
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(TrackBoxText(track)));
  p.restore();
}

void GuidancePainter::DrawGuidance(QPainter& p, IntPoint centre, int pageUnit, const std::string& verticalText,
                                     const std::string& crossTrackText, int verticalOffset, int lateralOffset,
                                     bool vnavStyle) const {
  p.save();
  const GuidanceLayout layout(centre, pageUnit, vnavStyle);
  // The needles over the scale, so a needle on the centre mark stays in sight.
  p.setPen(scalePen_);
  for (const Segment& tick : layout.Scale()) DrawSegment(p, tick);
  p.setPen(needlePen_);
  for (const Segment& needle : layout.Needles(verticalOffset, lateralOffset)) DrawSegment(p, needle);
  p.setFont(normal_);
  const QFontMetrics metrics(normal_);
  if (!vnavStyle && !crossTrackText.empty()) {
    // Only the words are measured, split and set in the font as DrawGlyphText does it, so the
    // arrow does not count in the width given to the layout.
    const QString words = FromEngine(SplitGlyph(crossTrackText).text);
    const IntPoint at = layout.CrossTrackTextAt(metrics.horizontalAdvance(words), metrics.height());
    DrawGlyphText(p, ToQPoint(at), crossTrackText, QPoint(4, 2));
  }
  if (!verticalText.empty()) DrawGlyphText(p, ToQPoint(layout.VerticalTextAt()), verticalText, QPoint(4, 2));
  p.restore();
}

void GuidancePainter::DrawApproachGuidance(QPainter& p, IntPoint centre, const ApproachInputs& inputs) const {
  const ApproachGuidanceValues values = ApproachValues(inputs);
  DrawGuidance(p, centre, inputs.pageUnit, values.verticalText, values.crossTrackText, values.verticalOffset,
               values.lateralOffset, false);
}

void GuidancePainter::DrawVnavIndicator(QPainter& p, const PageGeometry& page, const VnavInputs& inputs) const {
  const VnavGuidanceValues values = VnavValues(inputs);
  const IntPoint q{page.width / 2 + 200, page.height / 2};
  DrawGuidance(p, q, inputs.pageUnit, values.verticalText, {}, values.verticalOffset, kNoOffset, true);
  // The scale is already drawn by now. Returning before save() keeps the save and restore calls
  // paired.
  if (!values.verticalSpeedFpm) return;
  p.save();
  p.setFont(normal_);
  const QString speed = QString::fromStdString(VerticalSpeedText(*values.verticalSpeedFpm));
  const QFontMetrics metrics(normal_);
  const int right = q.x + 5;
  // Right-aligned 5 px past q and higher for a larger page unit: q at (600, 240), unit 10 and a
  // text 50 px wide give left 605 - 50 = 555 and top 240 - 5 * 15 = 165.
  const QRect box(right - metrics.horizontalAdvance(speed), q.y - 5 * (inputs.pageUnit + 5),
                  metrics.horizontalAdvance(speed), metrics.height());
  p.fillRect(box, HaloColour(needle_, land_));
  p.setPen(needle_);
  p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, speed);
  p.setFont(caption_);
  const QFontMetrics captionMetrics(caption_);
  const QString caption = FromEngine(LoadString(strings::kDvs));
  // Stands directly on the speed's box with the same right edge; the needle pen set for the speed
  // still applies.
  const QRect captionBox(right - captionMetrics.horizontalAdvance(caption), box.top() - captionMetrics.height(),
                         captionMetrics.horizontalAdvance(caption), captionMetrics.height());
  p.fillRect(captionBox, HaloColour(needle_, land_));
  p.drawText(captionBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, caption);
  p.restore();
}

}  // namespace kestra
