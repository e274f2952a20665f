/*
 * Renders a label once into a small premultiplied picture, so that drawing it again is only a
 * blend. Text builds a haloed string and Navaid a symbol with optional text; both finish by
 * listing the inked runs of each row. DrawAt blends those runs straight into a 32-bit image where
 * it can and otherwise leaves the picture to the painter. Positions are relative to the label's
 * anchor, with origin giving the picture's top left corner from there.
 */
#include "display/map/LabelPicture.h"

#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "display/common/qt/HaloText.h"

namespace kestra {
namespace {

// A transparent picture over `box` (anchor-relative) with a painter set up as the pages draw.
QImage Blank(const QRect& box) {
  QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The inked runs of a premultiplied picture.
std::vector<LabelPicture::Run> InkedRuns(const QImage& image) {
  std::vector<LabelPicture::Run> runs;
  const int width = image.width(), height = image.height();
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < width;) {
      while (x < width && (row[x] >> 24) == 0) ++x;
      const int start = x;
      while (x < width && (row[x] >> 24) != 0) ++x;
      // A row that ends in transparent pixels reaches here with x == start, which would be an
      // empty run.
      if (x > start) runs.push_back({static_cast<int16_t>(y), static_cast<int16_t>(start), static_cast<int16_t>(x)});
    }
  }
  return runs;
}

}  // namespace

void LabelPicture::DrawAt(QPainter& painter, QPoint at) const {
  if (image.isNull()) return;
  QPaintDevice* device = painter.device();
  // BlendInto writes device pixels directly and knows nothing of the painter's transform or clip,
  // so this path is taken only when there is neither.
  if (device && device->devType() == QInternal::Image && painter.transform().isIdentity() && !painter.hasClipping()) {
    auto* target = static_cast<QImage*>(device);
    if (target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32_Premultiplied) {
      BlendInto(reinterpret_cast<uint32_t*>(target->bits()), target->width(), target->height(),
                static_cast<int>(target->bytesPerLine() / 4), at);
      return;
    }
  }
  painter.drawImage(at + origin, image);
}

void LabelPicture::BlendInto(uint32_t* pixels, int width, int height, int stride, QPoint at) const {
  const int left = at.x() + origin.x(), top = at.y() + origin.y();
  if (image.isNull() || left >= width || top >= height || left + image.width() <= 0 || top + image.height() <= 0)
    return;
  for (const Run& run : runs) {
    const int y = top + run.y;
    if (y < 0 || y >= height) continue;
    const int x0 = std::max(0, left + run.x0), x1 = std::min(width, left + run.x1);
    // The source starts at the same clipped column as the target: with left = -5, a run from 3 to
    // 10 draws x 0 to 5 from picture column 5.
    const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(run.y)) + (x0 - left);
    uint32_t* dst = pixels + static_cast<size_t>(y) * stride;
    for (int x = x0; x < x1; ++x, ++src) {
      const uint32_t s = *src, a = s >> 24;
      if (a == 255) {
        dst[x] = s;
        continue;
      }
      // Premultiplied "source over": each channel of the page keeps (255 - a) / 255 of itself.
      const uint32_t d = dst[x], keep = 255 - a;
      // Red and blue share one multiplication. A run holds no pixel of zero alpha, so keep is at
      // most 254 and 255 * 254 + 128 still fits 16 bits, with no carry between them. With keep =
      // 127 a channel of 200 gives (25400 + 128) >> 8 = 99.
      const uint32_t rb = ((d & 0x00FF00FFu) * keep + 0x00800080u) >> 8 & 0x00FF00FFu;
      const uint32_t g = ((d & 0x0000FF00u) * keep + 0x00008000u) >> 8 & 0x0000FF00u;
      // A premultiplied channel is at most a and the kept part at most 255 - a, so the sum stays
      // within its byte. The result is written as opaque.
      dst[x] = 0xFF000000u | ((s & 0x00FFFFFFu) + rb + g);
    }
  }
}

LabelPicture LabelPicture::Text(const QString& text, const QFont& font, const QColor& colour, const QColor& halo) {
  LabelPicture picture;
  // The picture stays null here, which DrawAt and BlendInto both pass over.
  if (text.isEmpty()) return picture;
  QFontMetrics metrics(font);
  const int w = static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
  picture.text = QRect(0, 0, w, metrics.height());
  const int r = HaloWidth(font);
  // The margin holds the halo's reach of r pixels and one pixel more.
  const QRect box = picture.text.adjusted(-r - 1, -r - 1, r + 1, r + 1);
  picture.origin = box.topLeft();
  // The glyphs' coverage, anti-aliased, then the halo as that coverage spread r pixels each way
  // (a maximum over a square, row pass and column pass): far cheaper than stroking the glyphs'
  // outlines, which a frame of a few hundred labels would spend its time on.
  QImage glyphs = Blank(box);
  {
    QPainter p(&glyphs);
    p.setFont(font);
    p.setPen(Qt::white);
    // This overload of drawText takes the baseline, hence the ascent; subtracting the box's corner
    // turns anchor coordinates into picture ones.
    p.drawText(QPoint(-box.left(), metrics.ascent() - box.top()), text);
  }
  const int bw = box.width(), bh = box.height();
  std::vector<uint8_t> cover(static_cast<size_t>(bw) * bh), rows(cover.size()), spread(cover.size());
  for (int y = 0; y < bh; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(glyphs.constScanLine(y));
    uint8_t* c = &cover[static_cast<size_t>(y) * bw];
    for (int x = 0; x < bw; ++x) c[x] = static_cast<uint8_t>(line[x] >> 24);
  }
  // Each inked pixel spreads along its row, then each row's result along the columns.
  for (int y = 0; y < bh; ++y) {
    const uint8_t* c = &cover[static_cast<size_t>(y) * bw];
    uint8_t* out = &rows[static_cast<size_t>(y) * bw];
    for (int x = 0; x < bw; ++x) {
      if (!c[x]) continue;
      // With r = 2 a pixel at column 10 reaches columns 8 to 12. The maximum keeps the strongest
      // coverage where neighbours overlap.
      for (int k = std::max(0, x - r), end = std::min(bw - 1, x + r); k <= end; ++k) out[k] = std::max(out[k], c[x]);
    }
  }
  for (int y = 0; y < bh; ++y) {
    const uint8_t* c = &rows[static_cast<size_t>(y) * bw];
    // Spreading the row results up and down completes the square: for r = 2 one inked pixel covers
    // 5 by 5.
    for (int k = std::max(0, y - r), end = std::min(bh - 1, y + r); k <= end; ++k) {
      uint8_t* out = &spread[static_cast<size_t>(k) * bw];
      for (int x = 0; x < bw; ++x) out[x] = std::max(out[x], c[x]);
    }
  }
  const uint32_t tr = colour.red(), tg = colour.green(), tb = colour.blue();
  const uint32_t hr = halo.red(), hg = halo.green(), hb = halo.blue();
  picture.image = Blank(box);
  for (int y = 0; y < bh; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(picture.image.scanLine(y));
    const uint8_t* c = &cover[static_cast<size_t>(y) * bw];
    const uint8_t* hl = &spread[static_cast<size_t>(y) * bw];
    for (int x = 0; x < bw; ++x) {
      const uint32_t a = c[x], h = hl[x];
      // The spread includes the pixel itself, so h is never below a, and zero here means no text
      // either.
      if (!h) continue;
      // The text over its halo, premultiplied: alpha a + h (1 - a).
      const uint32_t haloA = h * (255 - a) / 255, outA = a + haloA;
      line[x] = outA << 24 | ((tr * a + hr * haloA + 127) / 255) << 16 | ((tg * a + hg * haloA + 127) / 255) << 8 |
                ((tb * a + hb * haloA + 127) / 255);
    }
  }
  // The runs are taken from the finished pixels; a later change to the image would leave them out
  // of step with it.
  picture.runs = InkedRuns(picture.image);
  return picture;
}

LabelPicture LabelPicture::Navaid(const QString& text, const QFont& font, const QColor& textColour,
                                  const QColor& colour, Symbol symbol, QPoint textOffset) {
  LabelPicture picture;
  QFontMetrics metrics(font);
  const int w = text.isEmpty() ? 0 : static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
  picture.text = QRect(textOffset, QSize(w, metrics.height()));
  // Symbols are centred on the anchor and reach 3 pixels each way, so this box of -4 to 4 leaves
  // one to spare.
  const QRect symbolBox(-4, -4, 9, 9);
  const QRect box = (symbol == kNoSymbol ? picture.text : picture.text.united(symbolBox)).adjusted(-1, -1, 1, 1);
  picture.origin = box.topLeft();
  picture.image = Blank(box);
  QPainter p(&picture.image);
  p.setRenderHint(QPainter::Antialiasing, false);
  // From here on drawing uses anchor coordinates, which may be negative.
  p.translate(-box.topLeft());
  p.setPen(colour);
  QPolygon shape;
  switch (symbol) {
    case kSquare:
    case kFilledSquare:
      p.setBrush(symbol == kFilledSquare ? QBrush(colour) : QBrush(Qt::NoBrush));
      // A one-pixel outline covers one pixel more than the given size, so 6 spans -3 to 3 like the
      // polygons below.
      p.drawRect(-3, -3, 6, 6);
      break;
    case kTriangleDown: shape << QPoint(0, 3) << QPoint(-3, -3) << QPoint(3, -3); break;
    case kTriangleUp: shape << QPoint(0, -3) << QPoint(-3, 3) << QPoint(3, 3); break;
    case kDiamond: shape << QPoint(0, -3) << QPoint(-3, 0) << QPoint(0, 3) << QPoint(3, 0); break;
    case kNoSymbol: break;
  }
  if (!shape.isEmpty()) {
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(shape);
  }
  if (!text.isEmpty()) {
    p.setPen(textColour);
    p.setFont(font);
    p.drawText(QRect(textOffset, QSize(w, metrics.height())), Qt::AlignLeft | Qt::AlignTop, text);
  }
  // Painting has to end before the pixels are read for the runs.
  p.end();
  picture.runs = InkedRuns(picture.image);
  return picture;
}

}  // namespace kestra
