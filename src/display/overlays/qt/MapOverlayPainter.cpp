/*
 * Paints the overlays with Qt from geometry and texts worked out by the overlay model. Rebuild
 * turns the font and colour settings into Qt objects once, and the drawing methods then only read
 * them. Font sizes are known here alone, so measurements flow back to the model: DrawInfoBox
 * passes them to InfoBox::Layout, DiagramMeasure hands out a measuring function, and DrawDmeLabels
 * returns its text height. Shapes that must stand out are painted first as a wider contrasting
 * ring and then in their own colour.
 */
#include "display/overlays/qt/MapOverlayPainter.h"

#include <QFontMetrics>
#include <QPolygon>

#include "display/common/qt/HaloText.h"
#include "display/common/qt/QtDisplay.h"
#include "display/common/qt/QtShapes.h"
#include "navdb/AirportRecord.h"

namespace kestra {

// The colour table is kept by reference and read again by each Rebuild, so it must outlive the
// painter.
MapOverlayPainter::MapOverlayPainter(const ColorTable& colors, const DisplayFonts& fonts) : colors_(colors) {
  Rebuild(fonts);
}

void MapOverlayPainter::Rebuild(const DisplayFonts& fonts) {
  normal_ = MakeFont(fonts.Font(DisplayFonts::kNormal));
  small_ = MakeFont(fonts.Font(DisplayFonts::kSmall));
  large_ = MakeFont(fonts.Font(DisplayFonts::kLarge));
  airplane_ = SchemeColor(colors_, "hsi.airplane");
  needle_ = SchemeColor(colors_, "hsi.needle");
  background_ = SchemeColor(colors_, "map.background");
  land_ = SchemeColor(colors_, "geo.land");
  infoBackground_ = SchemeColor(colors_, "map.info.background");
  infoText_ = SchemeColor(colors_, "map.info.text");
  danger_ = SchemeColor(colors_, "map.obs.danger");
}

void MapOverlayPainter::DrawAircraft(QPainter& p, const AircraftFigure& figure) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Ringed in the colour it contrasts with most, so it stands out on dark and light ground.
  p.setPen(QPen(HaloColour(airplane_, background_), figure.penWidth + 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  // All rings are drawn before any stroke in the aircraft's own colour; otherwise the ring of a
  // later stroke would cut across an earlier one where they cross.
  for (const Segment& s : figure.strokes) p.drawLine(ToQPoint(s.from), ToQPoint(s.to));
  p.setPen(QPen(airplane_, figure.penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  for (const Segment& s : figure.strokes) p.drawLine(ToQPoint(s.from), ToQPoint(s.to));
  p.restore();
}

void MapOverlayPainter::DrawNorthArrow(QPainter& p, const NorthArrow& arrow) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPolygon head({ToQPoint(arrow.triangle[0]), ToQPoint(arrow.triangle[1]), ToQPoint(arrow.triangle[2])});
  // The 5 px ring pen leaves 1.5 px visible on each side of the 2 px shaft. Head and shaft are
  // both ringed before either is coloured, so neither ring covers the other part.
  const QColor ring = HaloColour(needle_, background_);
  p.setPen(QPen(ring, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(ring);
  p.drawPolygon(head);
  p.drawLine(ToQPoint(arrow.line.from), ToQPoint(arrow.line.to));
  p.setPen(Qt::NoPen);
  p.setBrush(needle_);
  p.drawPolygon(head);
  p.setPen(QPen(needle_, 2));
  p.drawLine(ToQPoint(arrow.line.from), ToQPoint(arrow.line.to));
  p.restore();
}

void MapOverlayPainter::DrawStatus(QPainter& p, QSize page, const std::string& text) const {
  p.setFont(large_);
  const QString shown = FromEngine(text);
  const QFontMetrics metrics(large_);
  // Wrapping at 20 px less than the page width keeps long texts off the page's edges.
  const QRect bounds = metrics.boundingRect(QRect(0, 0, page.width() - 20, page.height()), Qt::AlignCenter | Qt::TextWordWrap, shown);
  // Subtracting the left and top of the bounds cancels wherever Qt placed the measured text, so
  // the box is centred on the page. A 200 px wide text on a 320 px page gets a box from x 54 to
  // 266, including 6 px of margin on each side.
  const QRect box = bounds.adjusted(-6, -2, 6, 2).translated((page.width() - bounds.width()) / 2 - bounds.left(),
                                                             (page.height() - bounds.height()) / 2 - bounds.top());
  p.fillRect(box, HaloColour(danger_, background_));
  p.setPen(danger_);
  p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, shown);
}

void MapOverlayPainter::DrawButton(QPainter& p, const PixelRect& r, const QString& glyph) const {
  // Layout leaves buttons that do not apply empty, so DrawInfoBox can call this for each button
  // without checking.
  if (r.Width() <= 0) return;
  const QRect box = ToQRect(r);
  p.setPen(QPen(infoText_, 1));
  p.setBrush(infoBackground_);
  // Qt draws a 1 px outline one pixel past the rectangle's width and height, so the shape is
  // reduced by one to stay inside the button.
  p.drawRoundedRect(box.adjusted(0, 0, -1, -1), 3, 3);
  // A longer glyph such as "RWY" needs the small font to fit its button.
  p.setFont(glyph.size() > 1 ? small_ : normal_);
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, glyph);
}

InfoBoxLayout MapOverlayPainter::DrawInfoBox(QPainter& p, const NavRecord& record, IntPoint labelPoint, QSize page,
                                             bool editMode, bool inPlan, const std::string& distanceText) const {
  p.save();
  const QFontMetrics metrics(normal_);
  const QFontMetrics smallMetrics(small_);
  const QString name = FromEngine(InfoBox::NameText(record));
  InfoBoxMetrics m;
  m.charWidth = metrics.horizontalAdvance('W');
  m.lineHeight = metrics.height();
  m.smallHeight = smallMetrics.height();
  m.dmeWidth = 10 * smallMetrics.averageCharWidth();
  m.dmeHeight = smallMetrics.height();
  // The bit is tested first because the cast is valid only for airports. An airport without an
  // identifier gets neither the information nor the diagram button.
  const bool airport = (record.GetType() & kTypeAirportBit) != 0 &&
                       !static_cast<const AirportRecord&>(record).airportId.empty();
  // The page size lets Layout move the box, so everything below must use the returned rectangles
  // and not labelPoint.
  const InfoBoxLayout l = InfoBox::Layout(labelPoint, metrics.horizontalAdvance(name), m, page.width(), page.height(),
                                          editMode, airport);
  const QRect box = ToQRect(l.box);
  p.fillRect(box, infoBackground_);
  p.setPen(QPen(infoText_, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.setFont(normal_);
  const QRect text = ToQRect(l.text);
  const QRect firstLine(text.left(), text.top(), text.width(), m.lineHeight);
  // Takes what is left of the text area, which is slightly less than a full line; its texts are
  // therefore aligned to the bottom.
  const QRect secondLine(text.left(), text.top() + m.lineHeight, text.width(), text.height() - m.lineHeight);
  p.drawText(firstLine, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, name);
  int identWidth = 0;
  if (InfoBox::ShowsIdentifier(record)) {
    const QString ident = FromEngine(record.GetKey(true));
    identWidth = metrics.horizontalAdvance(ident);
    p.drawText(secondLine, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, ident);
  }
  p.drawText(secondLine, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, FromEngine(record.GetFreqText()));
  // The code starts 2 px right of the identifier, with its first row near the top of the second
  // line; further letters follow 7 px apart.
  const std::vector<Segment> morse = InfoBox::MorseStrokes(record, text.left() + identWidth + 2,
                                                           l.text.bottom - m.lineHeight + 2);
  if (!morse.empty()) {
    // Flat caps keep the strokes at their exact length. Square caps would lengthen each by 3 px
    // and nearly close the 4 px gaps between symbols.
    p.setPen(QPen(infoText_, 3, Qt::SolidLine, Qt::FlatCap));
    for (const Segment& s : morse) p.drawLine(ToQPoint(s.from), ToQPoint(s.to));
  }
  DrawButton(p, l.action, editMode ? (inPlan ? "\u2212" : "+") : "D");
  DrawButton(p, l.info, "I");
  DrawButton(p, l.diagram, "RWY");
  // Empty in edit mode, where distanceText is not shown.
  if (l.dme.Width() > 0) {
    const QRect dme = ToQRect(l.dme);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 192));
    p.drawRoundedRect(dme, 2, 2);
    p.setPen(QColor(0, 255, 255));
    p.setFont(small_);
    p.drawText(dme, Qt::AlignCenter | Qt::TextSingleLine, FromEngine(distanceText));
  }
  p.restore();
  // The caller needs this layout to match later clicks with what was drawn.
  return l;
}

int MapOverlayPainter::DrawDmeLabels(QPainter& p, QSize page, const std::vector<std::string>& texts) const {
  p.setFont(normal_);
  const QFontMetrics metrics(normal_);
  const int height = metrics.height();
  int row = 0;
  for (const std::string& t : texts) {
    const QString text = FromEngine(t);
    // The 4 extra pixels become a margin on the left, since the text is right-aligned in its box.
    const PixelRect r = DmeLabels::DrawRect(row++, metrics.horizontalAdvance(text) + 4, height, page.width(), page.height());
    const QRect box = ToQRect(r);
    p.fillRect(box, needle_);
    p.setPen(HaloColour(needle_, background_));
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
  return height;
}

void MapOverlayPainter::DrawDiagram(QPainter& p, const AirportDiagram& diagram) const {
  p.save();
  p.setFont(normal_);
  if (!diagram.Title().empty()) {
    const QRect title = ToQRect(diagram.TitleRect());
    p.fillRect(title, needle_);
    p.setPen(HaloColour(needle_, background_));
    p.drawText(title, Qt::AlignLeft | Qt::AlignTop, FromEngine(diagram.Title()));
  }
  for (size_t i = 0; i < diagram.Labels().size(); ++i) {
    // Labels and rectangles are paired by index, so the diagram must have been laid out before it
    // is drawn.
    const QRect r = ToQRect(diagram.LabelRects()[i]);
    p.fillRect(r, needle_);
    // Set again for each label, because the frame of an end with an extension changes the pen.
    p.setPen(HaloColour(needle_, background_));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FromEngine(AirportDiagram::EndName(diagram.Labels()[i])));
    if (AirportDiagram::HasExtension(diagram.Labels()[i])) {
      p.setPen(QPen(QColor(0, 192, 0), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(-1, -1, 0, 0));
    }
  }
  p.restore();
}

AirportDiagram::Measure MapOverlayPainter::DiagramMeasure() const {
  // The font is copied into the function, so it stays usable without the painter. It also keeps
  // measuring in this font after a Rebuild, so a new function must be fetched then.
  const QFont font = normal_;
  return [font](const std::string& text, int& width, int& height) {
    const QFontMetrics metrics(font);
    // Same alignment flags as the title in DrawDiagram, so line breaks count alike in measuring
    // and drawing. The large rectangle leaves room for long texts.
    const QRect r = metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, FromEngine(text));
    width = r.width();
    height = r.height();
  };
}

}  // namespace kestra
