/*
 * Paints whole screens and small overlay marks through a QPainter the caller supplies, keeping
 * prepared fonts, a reference to the colour table and one cached splash picture between calls. The
 * loading and status screens start from the splash, so both call EnsureSplash first; the page base
 * and the warning fill their area with a scheme colour instead. The mark, flag, simulator and
 * alarm drawings measure their text in a prepared font and build a box around it. Scheme colours
 * are looked up at each draw, whereas the fonts change only in Rebuild.
 */
#include "display/view/PagePainter.h"

#include "core/StringTable.h"
#include "display/common/DisplayPage.h"
#include "display/pages/satellite/qt/SatellitePainter.h"
#include "display/common/qt/HaloText.h"
#include "display/common/qt/QtDisplay.h"
#include "display/view/SplashImage.h"

namespace kestra {

PagePainter::PagePainter(const ColorTable& colors, const DisplayFonts& fonts) : colors_(colors) { Rebuild(fonts); }

void PagePainter::Rebuild(const DisplayFonts& fonts) {
  // The loop index is cast to a role, so fonts_ can be indexed by a role directly, as the drawing
  // methods do.
  for (int i = 0; i < DisplayFonts::kCount; ++i) fonts_[i] = MakeFont(fonts.Font(static_cast<DisplayFonts::Role>(i)));
}

void PagePainter::EnsureSplash(QSize size) {
  // The picture is remade only when the size differs from the cached one, so repeated draws at one
  // size reuse it. The member starts as a null image of size 0 x 0, so the first real size always
  // builds it.
  if (splash_.size() != size) splash_ = SplashImage(size);
}

void PagePainter::DrawLoading(QPainter& p, QSize client, const LoadingProgress& loading, int dotsPerInch) {
  EnsureSplash(client);
  p.drawImage(0, 0, splash_);
  const int w = client.width();
  const int h = client.height();
  p.setPen(QColor(kLoadingText));
  p.setFont(fonts_[DisplayFonts::kLarge]);
  if (!loading.ShowingReport()) {
    // The band ends where the bar begins, and its text is bottom-aligned, so the text sits just
    // above the bar. With h = 600 the band covers 190 to 239 and the bar starts at 240.
    QRect band(0, h / 2 - 110, w, 50);
    p.drawText(band, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
               QString(" %1 ").arg(FromEngine(loading.Text())));
    QRect bar((w - 220) / 2, h / 2 - 60, 220, 15);
    p.setBrush(Qt::NoBrush);
    // An outline from a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so the rectangle is shrunk by one to keep the frame within 220 x 15.
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    // BarWidth() is taken as pixels and not clamped here: it has to stay within 0 to 220 for the
    // fill to stay inside the frame.
    p.fillRect(QRect(bar.left(), bar.top(), loading.BarWidth(), bar.height()), QColor(kLoadingText));
    return;
  }
  // The heading only: the report's text is the view's scrolling report pane.
  const LabelBox heading =
      LoadingProgress::LayOutReport(w, h, dotsPerInch, QFontMetrics(p.font()).height()).heading;
  // The heading's box was laid out from the height of the font now set on the painter, so the
  // large font must be chosen before the layout is asked for.
  p.drawText(QRect(heading.x, heading.y, heading.width, heading.height), Qt::AlignHCenter | Qt::TextSingleLine,
             FromEngine(LoadString(strings::kLoadStatusHeading)));
}

void PagePainter::DrawStatus(QPainter& p, QSize client, const SkyInput& satellites) {
  EnsureSplash(client);
  p.drawImage(0, 0, splash_);
  // The page's light greys would vanish in the bright sky of the splash: a dark veil under
  // the drawing keeps them readable.
  const QFont& font = fonts_[DisplayFonts::kFixed];
  // The scene is built here only for its layout and status text, which size the veil. Paint below
  // gets the same client size, font and satellites.
  const SkyScene scene = BuildSkyScene(client.width(), client.height(), SatellitePainter::Measure(font), satellites);
  const SkyLayout& area = scene.layout;
  // QRect's two-point constructor includes both corners, so the exclusive right and bottom edges
  // each lose one: 10 to 110 stays 100 pixels wide.
  QRect veil(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
  // The veil holds the whole status, however long its lines (a port's error says what to do).
  if (scene.statusIndex < scene.texts.size()) {
    // A status index past the end of the texts means there is no status, and the veil then covers
    // the plot's area alone.
    const SkyText& status = scene.texts[scene.statusIndex];
    QString text = FromEngine(status.text);
    text.remove('\r');
    // The | binds tighter than the ?:, so a status of several lines gets both word wrap and top
    // alignment. Text too long for its box then grows downwards.
    const int flags = Qt::AlignHCenter | (status.singleLine ? Qt::TextSingleLine : Qt::TextWordWrap | Qt::AlignTop);
    const QRect box(status.box.left, status.box.top, status.box.right - status.box.left,
                    status.box.bottom - status.box.top);
    // boundingRect can return more than the box it is given, which is how the veil follows a long
    // text. The union keeps the plot's area covered too.
    veil |= QFontMetrics(font).boundingRect(box, flags, text).adjusted(-8, -2, 8, 6);
  }
  // Dark enough that the status line reads at 4.5:1 even over the splash's white.
  p.setPen(Qt::NoPen);
  // An alpha of 235 lets about 8% of the splash through (20 of 255), so pure white beneath it ends
  // up as a grey of about 20.
  p.setBrush(QColor(0, 0, 0, 235));
  p.drawRoundedRect(veil, 8, 8);
  p.setBrush(Qt::NoBrush);
  // The veil has to be down before this call, or it would darken the satellite drawing instead of
  // the splash.
  SatellitePainter::Paint(p, client, font, satellites);
}

void PagePainter::DrawPageBase(QPainter& p, const PageGeometry& g, int page) {
  const QRect area(0, 0, g.width, g.height);
  p.fillRect(area, SchemeColor(colors_, "map.background"));
  // Until the page's own drawing comes, its name says where the pilot is.
  p.setPen(SchemeColor(colors_, "map.grid"));
  p.setFont(fonts_[DisplayFonts::kLarge]);
  // Drawn in the upper part of the page, clear of the aircraft's place.
  p.drawText(QRect(0, 0, g.width, g.height / 2), Qt::AlignCenter | Qt::TextSingleLine, FromEngine(PageName(page)));
  if (page == kPageMap || page == kPageMapHsi || page == kPageEfis || page == kPageNorthUp) {
    // The aircraft's place on the page.
    const int s = std::max(4, g.unit / 2);
    p.setPen(QPen(SchemeColor(colors_, "hsi.airplane"), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(g.centreX - s, g.centreY, g.centreX + s, g.centreY);
    p.drawLine(g.centreX, g.centreY - s, g.centreX, g.centreY + s);
  }
}

void PagePainter::DrawWarning(QPainter& p, QSize client, const std::string& text) {
  const QRect area(QPoint(0, 0), client);
  p.fillRect(area, SchemeColor(colors_, "geo.land"));
  p.setPen(SchemeColor(colors_, "hsi.numeral"));
  p.setFont(fonts_[DisplayFonts::kLarge]);
  p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, FromEngine(text));
}

// The marks are red on a box of the colour red reads on (the page's background, else black or
// white), whatever lies under them: on water or land the plain red read at 1.4:1 to 3.2:1.
PixelRect PagePainter::DrawExpiredMark(QPainter& p, const QImage&) {
  const QString text = FromEngine(LoadString(strings::kExpiredDatabaseMark));
  const QColor red = SchemeColor(colors_, "map.obs.danger");
  p.setFont(fonts_[DisplayFonts::kNormal]);
  QFontMetrics metrics(p.font());
  const int tw = metrics.horizontalAdvance(text) + 8;
  // The height is capped at the band, then the box is centred in it. In a band of 24, a font
  // height of 18 gives top 3, and one of 30 is cut to 24 at top 0.
  const int th = std::min(kSimModeBand, metrics.height());
  const QRect box(4, (kSimModeBand - th) / 2, tw, th);
  p.fillRect(box, HaloColour(red, SchemeColor(colors_, "map.background")));
  p.setPen(QPen(red, 2));
  // A two-pixel pen reaches one pixel to each side of its path, so the inset of one keeps the
  // frame inside the filled box.
  p.drawRect(box.adjusted(1, 1, -1, -1));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
  // QRect's right() and bottom() name the last pixel inside, while the returned edges are
  // exclusive: a box at 4 that is 60 wide has right() 63 and returns 64.
  return {box.left(), box.top(), box.right() + 1, box.bottom() + 1};
}

void PagePainter::DrawReceiverFlag(QPainter& p, QSize client, const std::string& text) {
  if (text.empty()) return;
  const QString label = FromEngine(text);
  // The bold font and the pen set here are undone by the restore, so the caller's painter state
  // survives. DrawExpiredMark and DrawSimMode leave theirs changed.
  p.save();
  QFont font = fonts_[DisplayFonts::kNormal];
  // Bold is set on a local copy, so the shared normal font stays as it is. The metrics are taken
  // afterwards because bold text can be wider.
  font.setBold(true);
  p.setFont(font);
  QFontMetrics metrics(font);
  const int w = metrics.horizontalAdvance(label) + 2 * metrics.averageCharWidth();
  const int h = metrics.height() + 8;
  // Starting 4 pixels below the band keeps the flag off the expired and simulator marks, whose
  // boxes lie within the band.
  const QRect box((client.width() - w) / 2, kSimModeBand + 4, w, h);
  p.fillRect(box, QColor(255, 176, 0));
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(box.adjusted(1, 1, -1, -1));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
  p.restore();
}

QRect PagePainter::SimModeRect(const PageGeometry& g) const {
  const QString text = FromEngine(LoadString(strings::kSimMode));
  QFontMetrics metrics(fonts_[DisplayFonts::kNormal]);
  const int tw = metrics.horizontalAdvance(text) + 4;
  const int th = std::min(kSimModeBand, metrics.height());
  // The box ends at the page's right edge: a page 480 wide and a box of 60 give a left of 420.
  return QRect(g.width - tw, (kSimModeBand - th) / 2, tw, th);
}

void PagePainter::DrawSimMode(QPainter& p, const QImage&, const PageGeometry& g) {
  const QString text = FromEngine(LoadString(strings::kSimMode));
  const QColor red = SchemeColor(colors_, "map.obs.danger");
  p.setFont(fonts_[DisplayFonts::kNormal]);
  // SimModeRect measures in the normal font, so the font set on the painter must be the same one,
  // or the text may not fit the box.
  const QRect box = SimModeRect(g);
  p.fillRect(box, HaloColour(red, SchemeColor(colors_, "map.background")));
  p.setPen(red);
  p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

QRect PagePainter::DrawAlarm0Box(QPainter& p, QSize client, const std::string& text, bool shown, int top) {
  if (text.empty()) return {};
  p.setFont(fonts_[DisplayFonts::kSmall]);
  QFontMetrics metrics(p.font());
  const QString label = FromEngine(text);
  const int w = metrics.horizontalAdvance(label) + 8;
  const int h = metrics.height() + 4;
  // The box keeps 10 pixels from the right edge: a client 800 wide and a box of 90 give 700 to
  // 790.
  QRect box(client.width() - 10 - w, top, w, h);
  // The hidden phase still returns the box, so the caller knows its place whether or not it is
  // painted. An empty text is what gives an empty rectangle.
  if (!shown) return box;
  p.fillRect(box, SchemeColor(colors_, "geo.land"));
  p.setPen(SchemeColor(colors_, "hsi.numeral"));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
  return box;
}

}  // namespace kestra
