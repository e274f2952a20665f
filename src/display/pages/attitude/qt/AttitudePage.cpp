/*
 * Paints the attitude page and answers its clicks. Each drawing works out the cross-track, lets
 * the module paint into the surface's memory or fills the page with the background colour, then
 * lays out the overlay for the surface's size and paints it with the RESET button on top. The
 * layout and the button's place stay in overlay_ and reset_, so clicks and hint areas go by the
 * last drawing; until drawn_ is set, neither finds a button.
 */
#include "display/pages/attitude/qt/AttitudePage.h"

#include <QFontMetrics>
#include <QPainterPath>

#include "display/common/ColorTable.h"
#include "display/common/qt/QtDisplay.h"
#include "nav/CKestraDoc.h"
#include "plugins/VantaModule.h"

namespace kestra {

namespace {

// The RESET button: a raised grey key with its word, made once.
QImage MakeResetButton(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(64, 64, 64));
  QPainter p(&image);
  p.setPen(QColor(200, 200, 200));
  // Light edges at the top and left, dark ones at the bottom and right, make the key look raised.
  // The dark lines come second, so they own the two corners they share with the light ones.
  p.drawLine(0, 0, width - 1, 0);
  p.drawLine(0, 0, 0, height - 1);
  p.setPen(QColor(20, 20, 20));
  p.drawLine(0, height - 1, width - 1, height - 1);
  p.drawLine(width - 1, 0, width - 1, height - 1);
  QFont font("Liberation Sans");
  font.setBold(true);
  // Multiplied before dividing, as 3 / 5 alone would be 0 in integers: a key 25 high gets 15 px
  // letters.
  font.setPixelSize(height * 3 / 5);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, "RESET");
  return image;
}

}  // namespace

AttitudePage::AttitudePage(CKestraDoc& doc, const ColorTable& colors, const DisplayFonts& fonts,
                           PageRequests& requests)
    : doc_(doc), colors_(colors), requests_(requests), button_(MakeResetButton(kButtonWidth, kButtonHeight)) {
  Rebuild(fonts);
}

PageTraits AttitudePage::Traits() const {
  PageTraits traits;
  traits.ownsClicks = true;
  return traits;
}

// Only the overlay's font follows a font change; the button's word is already part of its image.
void AttitudePage::Rebuild(const DisplayFonts& fonts) { font_ = MakeFont(fonts.Font(DisplayFonts::kNormal)); }

PageDrawn AttitudePage::Draw(PageCanvas& c) {
  const double xtk = AttitudeCrossTrackNm(c.approach, doc_.SignedCrossTrack(), doc_.Outputs().courseDeviationDeg);
  DrawInstrument(c.painter, c.surface, doc_.AttitudeModule(), xtk, c.approach, doc_.Options().Unit());
  return {c.geometry};
}

PageClick AttitudePage::Click(QPoint at) {
  // The module is reset inside WhilePaused, so that the tick does not run into it halfway.
  if (InResetArea(at)) requests_.WhilePaused([this] { doc_.ResetAttitudeModule(); });
  // Taken outside the button too, in line with ownsClicks in Traits().
  return PageClick::kTaken;
}

std::vector<QRect> AttitudePage::HintKeepOut() const {
  std::vector<QRect> keepOut;
  const QRect reset = ResetRect();
  // Before the first drawing the overlay has no layout either, so there is nothing to keep clear.
  if (reset.isEmpty()) return keepOut;
  keepOut.push_back(reset);
  if (overlay_.hasCrossTrack && !overlay_.scale.empty()) {
    auto extent = [](const AttitudeOverlay::Line& l) {
      // Sorted corners, because a line may run either way and a reversed QRect would count as
      // empty. Both corners are inclusive, so a level or upright line still gives a rectangle one
      // pixel thick.
      return QRect(QPoint(std::min(l.x1, l.x2), std::min(l.y1, l.y2)), QPoint(std::max(l.x1, l.x2), std::max(l.y1, l.y2)));
    };
    QRect scale;
    for (const AttitudeOverlay::Line& line : overlay_.scale) scale |= extent(line);
    const AttitudeOverlay::Line& n = overlay_.needle;
    scale |= extent(n);
    // The needle's pen reaches half its width to each side and, with square caps, half its width
    // past each end; a margin of the full width covers both.
    keepOut.push_back(scale.adjusted(-n.width, -n.width, n.width, n.width));
  }
  return keepOut;
}

void AttitudePage::DrawInstrument(QPainter& p, QImage& surface, VantaModule* module, double crossTrackNm,
                                  bool approach, DistanceUnit unit) {
  const QFont& font = font_;
  const int w = surface.width(), h = surface.height();
  bool drawnByLibrary = false;
  // The library is told the pixels are XRGB32, so it may only be given a surface of the matching
  // format; with any other the page gets the plain background.
  if (module && module->IsLoaded() && surface.format() == QImage::Format_RGB32) {
    // The raster engine has written everything painted so far; the library adds to the same
    // memory before the overlay is painted over it.
    KestraSurface s{surface.bits(), w, h, static_cast<int32_t>(surface.bytesPerLine()), KESTRA_PIXEL_XRGB32};
    KestraRect rect{0, 0, w, h};
    // Zero counts as not drawn, and the fill below then covers the whole page.
    drawnByLibrary = module->Draw(s, rect) != 0;
  }
  if (!drawnByLibrary) p.fillRect(QRect(0, 0, w, h), SchemeColor(colors_, "map.background"));

  QFontMetrics metrics(font);
  overlay_ = LayoutAttitudeOverlay(w, h, metrics.height(), crossTrackNm, approach, button_.width(), button_.height(),
                                   unit);
  DrawOverlay(p, font);
  reset_ = overlay_.resetArea;
  p.drawImage(reset_.x, reset_.y, button_);
  drawn_ = true;
}

void AttitudePage::DrawOverlay(QPainter& p, const QFont& font) {
  if (!overlay_.hasCrossTrack) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor line = SchemeColor(colors_, "hsi.line");
  // The instrument below is sky and ground of any shade: a rim of the opposite brightness
  // keeps the scale and its text readable on both.
  const QColor rim = line.lightness() < 128 ? QColor(255, 255, 255) : QColor(0, 0, 0);
  // The rim of the whole scale goes down before any line of it; done line by line, the rim of a
  // later tick would cut into the bar. The rim's pen is 2 px wider, which shows as 1 px on each
  // side.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AttitudeOverlay::Line& l : overlay_.scale) {
      p.setPen(QPen(pass == 0 ? rim : line, l.width + (pass == 0 ? 2 : 0), Qt::SolidLine, Qt::FlatCap));
      p.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
  }
  const AttitudeOverlay::Line& n = overlay_.needle;
  p.setPen(QPen(QColor(255, 255, 0), n.width, Qt::SolidLine, Qt::SquareCap));
  p.drawLine(n.x1, n.y1, n.x2, n.y2);

  p.setFont(font);
  p.setPen(line);
  const QString text = FromEngine(overlay_.text.text);
  QFontMetrics metrics(font);
  const int textWidth = metrics.horizontalAdvance(text);
  // Centred by the text alone, with the glyph following on its right: on a page 640 wide, a text
  // of 100 starts at 320 - 50 = 270.
  const int left = p.device()->width() / 2 - textWidth / 2;
  const QRect box(left, overlay_.textTop, textWidth + 2, metrics.height());
  p.setPen(rim);
  // Four copies, each one pixel off, form the rim; the text itself is then painted over their
  // middle.
  for (QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
    p.drawText(box.translated(offset), Qt::AlignLeft | Qt::AlignTop, text);
  p.setPen(line);
  p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  if (overlay_.text.glyph != GlyphText::kNone)
    DrawGlyph(p, overlay_.text.glyph, QPoint(left + textWidth, overlay_.textTop + 4), line, rim);
  p.restore();
}

// Any glyph other than left, right and up is drawn as the down arrow, so the caller must sort out
// kNone first. Antialiasing is left on here, and DrawOverlay's restore() undoes it.
void AttitudePage::DrawGlyph(QPainter& p, int glyph, QPoint at, const QColor& colour, const QColor& rim) {
  // A 15 x 15 arrow toward the side to steer to.
  QPainterPath arrow;
  const double x = at.x() + 2, y = at.y(), s = 15;
  switch (glyph) {
    case GlyphText::kLeft: arrow.moveTo(x + s, y + 2); arrow.lineTo(x + 2, y + s / 2); arrow.lineTo(x + s, y + s - 2); break;
    case GlyphText::kRight: arrow.moveTo(x, y + 2); arrow.lineTo(x + s - 2, y + s / 2); arrow.lineTo(x, y + s - 2); break;
    case GlyphText::kUp: arrow.moveTo(x + 2, y + s); arrow.lineTo(x + s / 2, y + 2); arrow.lineTo(x + s - 2, y + s); break;
    default: arrow.moveTo(x + 2, y); arrow.lineTo(x + s / 2, y + s - 2); arrow.lineTo(x + s - 2, y); break;
  }
  arrow.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The 2 px stroke straddles the outline; the fill after it covers the inner half and leaves a
  // rim of 1 px.
  p.strokePath(arrow, QPen(rim, 2));
  p.fillPath(arrow, colour);
}

}  // namespace kestra
