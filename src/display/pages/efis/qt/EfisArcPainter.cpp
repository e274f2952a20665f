#include "display/pages/efis/qt/EfisArcPainter.h"

#include <QFontMetrics>

#include "display/common/CrossTrackText.h"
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
  numeral_ = SchemeColor(colors_, "hsi.numeral");
  tickPen_ = QPen(SchemeColor(colors_, "hsi.line"), 3, Qt::SolidLine, Qt::RoundCap);
  bearingPen_ = QPen(SchemeColor(colors_, "hsi.bearing"), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void EfisArcPainter::Draw(QPainter& p, const EfisArc& arc, double track, double bearing, double crossTrackNm,
                          DistanceUnit unit) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(normal_);
  for (const EfisArc::Tick& tick : arc.Ticks(track)) {
    p.setPen(tickPen_);
    DrawSegment(p, tick.line);
    if (tick.label.empty()) continue;
    p.setPen(numeral_);
    p.drawText(ToQRect(EfisArc::LabelBox(tick, labelBoxWidth_, labelBoxHeight_)), Qt::AlignCenter | Qt::TextSingleLine,
               QString::fromStdString(tick.label));
  }
  if (auto pointer = arc.BearingPointer(track, bearing)) {
    p.setPen(bearingPen_);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(ToQPolygon(*pointer));
  }
  guidance_.DrawTrackBox(p, arc.Centre().x, guidance_.TrackBoxTopOnArc(arc.Gap()), track);
  if (track != kNoAngle && crossTrackNm != kNoDistance) {
    // Under the aircraft, centred without its glyph.
    p.setFont(normal_);
    const std::string text = CrossTrackText(crossTrackNm, unit);
    const int width = QFontMetrics(normal_).horizontalAdvance(FromEngine(SplitGlyph(text).text));
    guidance_.DrawGlyphText(p, QPoint(arc.Centre().x - width / 2, arc.Centre().y + 30), text, QPoint(0, 4));
  }
  p.restore();
}

}  // namespace kestra
