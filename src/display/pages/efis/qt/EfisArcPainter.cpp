/*
 * Paints the heading arc's ticks, numerals, bearing pointer, track box and cross-track text from
 * the geometry EfisArc supplies. Rebuild keeps the pens, colours and label size that Draw and
 * NumeralBoxes share, so the boxes kept clear of map labels match the numerals painted.
 */
#include "display/pages/efis/qt/EfisArcPainter.h"

#include <QFontMetrics>

#include "display/common/CrossTrackText.h"
#include "display/common/qt/HaloText.h"
#include "display/common/qt/QtDisplay.h"
#include "display/common/qt/QtShapes.h"

namespace kestra {

EfisArcPainter::EfisArcPainter(const ColorTable& colors, const DisplayFonts& fonts, const GuidancePainter& guidance)
    : colors_(colors), guidance_(guidance) {
  Rebuild(fonts);
}

void EfisArcPainter::Rebuild(const DisplayFonts& fonts) {
  normal_ = MakeFont(fonts.Font(DisplayFonts::kNormal));
  const QFontMetrics normal(normal_);
  labelBoxWidth_ = 2 * normal.horizontalAdvance('W');
  labelBoxHeight_ = normal.height();
  // The numeral colour and the tick pen must be set before their halos, which are worked out from
  // them.
  numeral_ = SchemeColor(colors_, "hsi.numeral");
  tickPen_ = QPen(SchemeColor(colors_, "hsi.line"), 3, Qt::SolidLine, Qt::RoundCap);
  // Ringed in the colour they contrast with, the ticks and numerals read over any ground and
  // over the black beyond the map's data.
  const QColor background = SchemeColor(colors_, "map.background");
  numeralHalo_ = HaloColour(numeral_, background);
  // A pen of 6 under one of 3 leaves a ring of 1.5 px on each side of the tick.
  tickHaloPen_ = QPen(HaloColour(tickPen_.color(), background), 6, Qt::SolidLine, Qt::RoundCap);
  bearingPen_ = QPen(SchemeColor(colors_, "hsi.bearing"), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

std::vector<PixelRect> EfisArcPainter::NumeralBoxes(const EfisArc& arc, double track) const {
  std::vector<PixelRect> boxes;
  for (const EfisArc::Tick& tick : arc.Ticks(track)) {
    if (tick.label.empty()) continue;
    // With room for both halos: a map label beside a numeral never reads as part of it.
    const PixelRect box = EfisArc::LabelBox(tick, labelBoxWidth_, labelBoxHeight_);
    // A label box of 30 x 15 becomes 42 x 23 here.
    boxes.push_back({box.left - 6, box.top - 4, box.right + 6, box.bottom + 4});
  }
  boxes.push_back(guidance_.TrackBoxAt(arc.Centre().x, guidance_.TrackBoxTopOnArc(arc.Gap())));
  return boxes;
}

void EfisArcPainter::Draw(QPainter& p, const EfisArc& arc, double track, double bearing, double crossTrackNm,
                          DistanceUnit unit) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(normal_);
  p.setPen(tickHaloPen_);
  // All the halos come before the first tick, so that no halo covers part of a neighbouring tick
  // or numeral.
  for (const EfisArc::Tick& tick : arc.Ticks(track)) DrawSegment(p, tick.line);
  for (const EfisArc::Tick& tick : arc.Ticks(track)) {
    p.setPen(tickPen_);
    DrawSegment(p, tick.line);
    if (tick.label.empty()) continue;
    DrawHaloText(p, ToQRect(EfisArc::LabelBox(tick, labelBoxWidth_, labelBoxHeight_)), Qt::AlignCenter, normal_,
                 QString::fromStdString(tick.label), numeral_, numeralHalo_);
  }
  // Without a track or bearing, or with the bearing beyond the arc, there is no pointer and the
  // rest is still drawn.
  if (auto pointer = arc.BearingPointer(track, bearing)) {
    p.setPen(bearingPen_);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(ToQPolygon(*pointer));
  }
  // Drawn after the ticks, so that the box lies over those at the arc's top.
  guidance_.DrawTrackBox(p, arc.Centre().x, guidance_.TrackBoxTopOnArc(arc.Gap()), track);
  if (track != kNoAngle && crossTrackNm != kNoDistance) {
    // Under the aircraft, centred without its glyph.
    p.setFont(normal_);
    const std::string text = CrossTrackText(crossTrackNm, unit);
    // Measured with the glyph split off, in the font set on the painter above; with a text 60 wide
    // and the aircraft at x 200, it starts at 170.
    const int width = QFontMetrics(normal_).horizontalAdvance(FromEngine(SplitGlyph(text).text));
    guidance_.DrawGlyphText(p, QPoint(arc.Centre().x - width / 2, arc.Centre().y + 30), text, QPoint(0, 4));
  }
  p.restore();
}

}  // namespace kestra
