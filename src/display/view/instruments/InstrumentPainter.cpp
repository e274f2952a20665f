/*
 * Draws the guidance instruments from geometry and texts computed by the model's layout and value
 * functions. Rebuild caches fonts, colours, pens and box sizes, so a change in the colour table
 * shows only after it runs again. The approach and vertical-navigation displays both go through
 * DrawGuidance, and texts with an arrow go through DrawGlyphText. The public box methods use the
 * same cached sizes as the drawing, which keeps the areas reserved for labels in step with what is
 * painted.
 */
#include "display/view/instruments/InstrumentPainter.h"

#include <QFontMetrics>

#include "core/StringTable.h"
#include "display/model/instruments/GuidanceText.h"
#include "display/common/qt/HaloText.h"
#include "display/common/qt/QtShapes.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

InstrumentPainter::InstrumentPainter(const ColorTable& colors, const DisplayFonts& fonts) : colors_(colors) {
  Rebuild(fonts);
}

void InstrumentPainter::Rebuild(const DisplayFonts& fonts) {
  normal_ = MakeFont(fonts.Font(DisplayFonts::kNormal));
  trackFont_ = MakeFont(fonts.Font(DisplayFonts::kTrackBox));
  caption_ = MakeFont(fonts.Font(DisplayFonts::kSmall));
  const QFontMetrics normal(normal_);
  // Each numeral gets a box two capital W wide and one line high, whatever its text, so drawing
  // and label avoidance agree without measuring every label.
  labelBoxWidth_ = 2 * normal.horizontalAdvance('W');
  labelBoxHeight_ = normal.height();
  const QFontMetrics track(trackFont_);
  // A fixed three-digit sample sets the width, so the box does not change size as the track
  // changes.
  trackBoxHalfWidth_ = TrackBoxHalfWidth(track.horizontalAdvance("888"));
  trackBoxHeight_ = TrackBoxHeight(track.height());
  line_ = SchemeColor(colors_, "hsi.line");
  numeral_ = SchemeColor(colors_, "hsi.numeral");
  needle_ = SchemeColor(colors_, "hsi.needle");
  track_ = SchemeColor(colors_, "hsi.track");
  land_ = SchemeColor(colors_, "geo.land");
  background_ = SchemeColor(colors_, "map.background");
  // The pens copy their colours, so they must be made after the colours above have been read.
  tickPen_ = QPen(line_, 3, Qt::SolidLine, Qt::RoundCap);
  bearingPen_ = QPen(SchemeColor(colors_, "hsi.bearing"), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  needlePen_ = QPen(needle_, 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  scalePen_ = QPen(line_, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  glyphs_.Rebuild(SchemeColor(colors_, "map.info.background"), SchemeColor(colors_, "map.info.text"));
}

void InstrumentPainter::DrawGlyphText(QPainter& p, QPoint at, const std::string& text, QPoint glyphOffset) const {
  const GlyphText shown = SplitGlyph(text);
  const QString words = FromEngine(shown.text);
  // The text is measured in the painter's current font, so callers have to set the font before
  // calling.
  const QFontMetrics metrics(p.font());
  const QRect box(at, QSize(metrics.horizontalAdvance(words), metrics.height()));
  p.fillRect(box, HaloColour(needle_, land_));
  p.setPen(needle_);
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, words);
  // Left plus width is the first pixel past the text, whereas right() would be one less. A box at
  // 100 that is 40 wide with an offset of 4 puts the glyph at 144.
  glyphs_.Draw(p, box.left() + box.width() + glyphOffset.x(), box.top() + glyphOffset.y(), shown.glyph);
}

void InstrumentPainter::DrawEfisArc(QPainter& p, const EfisArc& arc, double track, double bearing,
                                    double crossTrackNm, DistanceUnit unit) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(normal_);
  // Ringed in the colour they contrast with, the ticks and numerals read over any ground and
  // over the black beyond the map's data.
  const QColor halo = HaloColour(numeral_, background_);
  // The halo pen is 3 wider than the tick's pen, 6 against 3, which leaves a rim of 1.5 pixels on
  // each side.
  p.setPen(QPen(HaloColour(line_, background_), tickPen_.width() + 3, Qt::SolidLine, Qt::RoundCap));
  // All halos are drawn before the first tick; in a single pass a halo could cover a neighbouring
  // tick or numeral.
  for (const EfisArc::Tick& tick : arc.Ticks(track)) DrawSegment(p, tick.line);
  for (const EfisArc::Tick& tick : arc.Ticks(track)) {
    // The pen is set again for each tick, so a tick does not depend on the state left by the label
    // before it.
    p.setPen(tickPen_);
    DrawSegment(p, tick.line);
    if (tick.label.empty()) continue;
    DrawHaloText(p, ToQRect(EfisArc::LabelBox(tick, labelBoxWidth_, labelBoxHeight_)), Qt::AlignCenter, normal_,
                 QString::fromStdString(tick.label), numeral_, halo);
  }
  // Without a pointer from the arc nothing is drawn here; otherwise the empty brush leaves the
  // polygon as an outline.
  if (auto pointer = arc.BearingPointer(track, bearing)) {
    p.setPen(bearingPen_);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(ToQPolygon(*pointer));
  }
  // Coming after the ticks and the pointer, the box's opaque background covers whatever of them
  // lies beneath it.
  DrawTrackBox(p, arc.Centre().x, TrackBoxTopOnArc(arc.Gap()), track);
  if (track != kNoAngle && crossTrackNm != kNoDistance) {
    // Under the aircraft, centred without its glyph.
    p.setFont(normal_);
    const std::string text = CrossTrackText(crossTrackNm, unit);
    // Only the words count for the centring. With a centre of 400 and words 60 wide, the text
    // starts at 370 and the arrow follows at 430.
    const int width = QFontMetrics(normal_).horizontalAdvance(FromEngine(SplitGlyph(text).text));
    DrawGlyphText(p, QPoint(arc.Centre().x - width / 2, arc.Centre().y + 30), text, QPoint(0, 4));
  }
  p.restore();
}

std::vector<PixelRect> InstrumentPainter::ArcNumeralBoxes(const EfisArc& arc, double track) const {
  std::vector<PixelRect> boxes;
  for (const EfisArc::Tick& tick : arc.Ticks(track))
    if (!tick.label.empty()) {
      const PixelRect box = EfisArc::LabelBox(tick, labelBoxWidth_, labelBoxHeight_);
      // The margin leaves room around the numerals for the map's labels: a box from 100 to 140
      // across is reported as 94 to 146.
      boxes.push_back({box.left - 6, box.top - 4, box.right + 6, box.bottom + 4});
    }
  // The position is computed as in DrawEfisArc, so the two must be changed together or labels
  // could run under the track box.
  boxes.push_back(TrackBoxAt(arc.Centre().x, TrackBoxTopOnArc(arc.Gap())));
  return boxes;
}

void InstrumentPainter::DrawTrackBox(QPainter& p, int centreX, int top, double track) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);  // a crisp one-pixel frame
  const QRect box = ToQRect(TrackBoxAt(centreX, top));
  p.fillRect(box, background_);
  p.setPen(QPen(track_, 1));
  p.setBrush(Qt::NoBrush);
  // The one-pixel outline would otherwise fall one pixel outside the filled box on the right and
  // at the bottom.
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.setFont(trackFont_);
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(TrackBoxText(track)));
  p.restore();
}

void InstrumentPainter::DrawGuidance(QPainter& p, IntPoint centre, int pageUnit, const std::string& verticalText,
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
  // The vertical-navigation style leaves out the cross-track text even if one is passed; an empty
  // text is skipped in either style.
  if (!vnavStyle && !crossTrackText.empty()) {
    const QString words = FromEngine(SplitGlyph(crossTrackText).text);
    // The layout needs the size of the words without their arrow, which DrawGlyphText then adds to
    // the right of them.
    const IntPoint at = layout.CrossTrackTextAt(metrics.horizontalAdvance(words), metrics.height());
    DrawGlyphText(p, ToQPoint(at), crossTrackText, QPoint(4, 2));
  }
  if (!verticalText.empty()) DrawGlyphText(p, ToQPoint(layout.VerticalTextAt()), verticalText, QPoint(4, 2));
  p.restore();
}

void InstrumentPainter::DrawApproachGuidance(QPainter& p, IntPoint centre, const ApproachInputs& inputs) const {
  const ApproachGuidanceValues values = ApproachValues(inputs);
  DrawGuidance(p, centre, inputs.pageUnit, values.verticalText, values.crossTrackText, values.verticalOffset,
               values.lateralOffset, false);
}

void InstrumentPainter::DrawVnavIndicator(QPainter& p, const PageGeometry& page, const VnavInputs& inputs) const {
  const VnavGuidanceValues values = VnavValues(inputs);
  // The indicator stands 200 pixels right of the middle: a page of 1000 x 600 puts it at (700,
  // 300).
  const IntPoint q{page.width / 2 + 200, page.height / 2};
  // There is no lateral guidance here, hence the empty cross-track text and kNoOffset in place of
  // a lateral value.
  DrawGuidance(p, q, inputs.pageUnit, values.verticalText, {}, values.verticalOffset, kNoOffset, true);
  // Without a required speed the scale drawn above remains, but the figure and its caption are
  // left out together.
  if (!values.verticalSpeedFpm) return;
  p.save();
  p.setFont(normal_);
  const QString speed = QString::fromStdString(VerticalSpeedText(*values.verticalSpeedFpm));
  const QFontMetrics metrics(normal_);
  const int right = q.x + 5;
  // The right edge is fixed and the box grows leftwards. With q at (700, 300), a page unit of 20
  // and a speed 50 wide, it starts at 655, and its top is 5 * 25 = 125 above q, at 175.
  const QRect box(right - metrics.horizontalAdvance(speed), q.y - 5 * (inputs.pageUnit + 5),
                  metrics.horizontalAdvance(speed), metrics.height());
  p.fillRect(box, HaloColour(needle_, land_));
  p.setPen(needle_);
  p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, speed);
  p.setFont(caption_);
  const QFontMetrics captionMetrics(caption_);
  const QString caption = FromEngine(LoadString(strings::kDvs));
  // The caption shares the speed's right edge and ends exactly at its top, so the two boxes touch
  // without overlapping.
  const QRect captionBox(right - captionMetrics.horizontalAdvance(caption), box.top() - captionMetrics.height(),
                         captionMetrics.horizontalAdvance(caption), captionMetrics.height());
  p.fillRect(captionBox, HaloColour(needle_, land_));
  p.drawText(captionBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, caption);
  p.restore();
}

}  // namespace kestra
