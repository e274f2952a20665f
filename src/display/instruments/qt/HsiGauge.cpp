/*
 * Strokes the shapes that HsiGeometry computes, with the fonts and pens prepared by LoadColours.
 * The centre and the values set on the shared geometry decide what Draw shows, so both are set
 * before it. NumeralBoxes repeats the label and read-out measuring of DrawRose without painting,
 * so a change to one has to be made in the other.
 */
#include "display/instruments/qt/HsiGauge.h"

#include <QFontMetrics>

#include "display/common/qt/HaloText.h"
#include "display/common/qt/QtShapes.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

HsiGauge::HsiGauge(const ColorTable& colors, const FontSettings& fonts, int dotsPerInch)
    : colors_(colors), dotsPerInch_(dotsPerInch) {
  // Needs dotsPerInch_ already set, since the font heights are scaled by it.
  LoadColours(fonts);
}

void HsiGauge::LoadColours(const FontSettings& fonts) {
  // Cell heights 20 and 26 at 96 dots per inch, scaled for the screen.
  smallFont_ = MakeFont({fonts.face, ScaledPixels(20, dotsPerInch_)});
  largeFont_ = MakeFont({fonts.face, ScaledPixels(26, dotsPerInch_)});
  numeral_ = SchemeColor(colors_, "hsi.numeral");
  line_ = SchemeColor(colors_, "hsi.line");
  track_ = SchemeColor(colors_, "hsi.track");
  bearing_ = SchemeColor(colors_, "hsi.bearing");
  needle_ = SchemeColor(colors_, "hsi.needle");
  background_ = SchemeColor(colors_, "map.background");
  // This 3 px line over the 6 px halo below leaves a ring of 1.5 px on each side.
  tickPen_ = QPen(line_, 3, Qt::SolidLine, Qt::RoundCap);
  // Over the map, the ticks and numerals are ringed in the colour they contrast with.
  tickHaloPen_ = QPen(HaloColour(line_, background_), 6, Qt::SolidLine, Qt::RoundCap);
  numeralHalo_ = HaloColour(numeral_, background_);
  bearingPen_ = QPen(bearing_, 3, Qt::SolidLine, Qt::RoundCap);
  markPen_ = QPen(line_, 3, Qt::SolidLine, Qt::RoundCap);
  arrowPen_ = QPen(needle_, 2);
  needlePen_ = QPen(needle_, 8, Qt::SolidLine, Qt::RoundCap);
}

// The two helpers leave their pens, brushes and fonts on the painter and rely on the restore here.
// The needle group comes second so that it lies over the rose.
void HsiGauge::Draw(QPainter& p) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  DrawRose(p);
  DrawNeedleGroup(p);
  p.restore();
}

void HsiGauge::DrawRose(QPainter& p) const {
  const HsiGeometry& g = geometry_;
  p.setFont(smallFont_);
  const QFontMetrics metrics(smallFont_);
  // All the tick halos go down before the first tick or numeral, so no halo covers a neighbour.
  p.setPen(tickHaloPen_);
  for (const HsiGeometry::RoseTick& tick : g.RoseTicks()) DrawSegment(p, tick.line);
  for (const HsiGeometry::RoseTick& tick : g.RoseTicks()) {
    // Set for each tick, so the line does not depend on what the previous label's drawing left on
    // the painter.
    p.setPen(tickPen_);
    DrawSegment(p, tick.line);
    const std::string label = HsiGeometry::TickLabel(tick);
    if (label.empty()) continue;
    const QString text = QString::fromStdString(label);
    const QRect box = ToQRect(g.LabelBox(tick, metrics.horizontalAdvance(text), metrics.height()));
    DrawHaloText(p, box, Qt::AlignCenter, smallFont_, text, numeral_, numeralHalo_);
  }

  p.setFont(largeFont_);
  const QFontMetrics large(largeFont_);
  const QString readout = QString::fromStdString(g.TrackText());
  const QRect box = ToQRect(g.TrackBox(large.horizontalAdvance(readout), large.height()));
  // The fill hides whatever lies under the read-out, so its text needs no halo.
  p.fillRect(box, background_);
  p.setPen(QPen(track_, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.setPen(QPen(track_, 2));
  p.drawPolyline(ToQPolygon(g.LubberMark()));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, readout);

  if (auto notch = g.BearingNotch()) {
    p.setPen(bearingPen_);
    for (const Segment& chord : *notch) DrawSegment(p, chord);
  }
}

std::vector<PixelRect> HsiGauge::NumeralBoxes() const {
  std::vector<PixelRect> boxes;
  const HsiGeometry& g = geometry_;
  const QFontMetrics metrics(smallFont_);
  for (const HsiGeometry::RoseTick& tick : g.RoseTicks()) {
    const std::string label = HsiGeometry::TickLabel(tick);
    if (label.empty()) continue;
    const QString text = QString::fromStdString(label);
    // For example, a label box from (100, 50) to (120, 70) is stored as (92, 46) to (128, 74).
    PixelRect box = g.LabelBox(tick, metrics.horizontalAdvance(text), metrics.height());
    // With room for both halos: a map label beside a numeral never reads as part of it.
    boxes.push_back({box.left - 8, box.top - 4, box.right + 8, box.bottom + 4});
  }
  const QFontMetrics large(largeFont_);
  const QString readout = QString::fromStdString(g.TrackText());
  // Added without a margin, as this box already covers its whole frame.
  boxes.push_back(g.TrackBox(large.horizontalAdvance(readout), large.height()));
  return boxes;
}

void HsiGauge::DrawNeedleGroup(QPainter& p) const {
  const HsiGeometry& g = geometry_;
  const HsiGeometry::Triangle triangle = g.ToFromTriangle();
  // With no pen the triangle is the bare fill, not widened by an outline.
  p.setPen(Qt::NoPen);
  p.setBrush(triangle.noIndication ? QColor(Qt::red) : numeral_);
  p.drawPolygon(ToQPolygon(triangle.points));

  // The marks come before the needle and the bar, which therefore stay visible where they cross.
  p.setPen(markPen_);
  for (const Segment& mark : g.DeviationMarks()) DrawSegment(p, mark);

  p.setPen(needlePen_);
  for (const Segment& part : g.Needle()) DrawSegment(p, part);
  // Without a bar the needle's head and tail are still drawn.
  if (auto bar = g.DeviationBar()) DrawSegment(p, *bar);

  p.setPen(arrowPen_);
  p.setBrush(needle_);
  p.drawPolygon(ToQPolygon(g.ArrowHead()));
}

}  // namespace kestra
