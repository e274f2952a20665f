#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

namespace kestra {

// A label drawn once into a small picture and then only copied onto the pages: laying out and
// rasterising text on every paint is what a page of a few hundred labels spends its time on,
// and a picture copied onto a turned page stays upright and sharp. The anchor of the label is
// the picture's point (0, 0); `origin` is where the picture's top-left corner lies from it.
struct LabelPicture {
  QImage image;
  QPoint origin;
  QRect text;  // the text's box, from the anchor (what a tap on the label hits)

  // The runs of the picture's rows that hold any ink, so that a copy touches only those.
  struct Run {
    int16_t y, x0, x1;  // [x0, x1) of row y
  };
  std::vector<Run> runs;

  bool IsNull() const { return image.isNull(); }
  // Copies the picture with its anchor at `at` onto what a painter paints on: straight into
  // the pixels of a 32-bit image painted without a transform or clip, else through the painter.
  void DrawAt(QPainter& painter, QPoint at) const;
  // The same straight into 32-bit pixels (RGB32 or premultiplied ARGB), clipped to the page:
  // blending only the inked runs is far cheaper than a painter's image copy.
  void BlendInto(uint32_t* pixels, int width, int height, int stride, QPoint at) const;

  // Text ringed by a halo, anti-aliased, with the top-left corner of its line box at the
  // anchor: a label the page places where there is room for it.
  static LabelPicture Text(const QString& text, const QFont& font, const QColor& colour, const QColor& halo);

  // A navaid: its symbol at the anchor and its identifier beside it, `textOffset` from the
  // anchor to the text's top-left corner. `symbol` is one of the kinds below.
  enum Symbol { kNoSymbol, kSquare, kFilledSquare, kTriangleDown, kTriangleUp, kDiamond };
  static LabelPicture Navaid(const QString& text, const QFont& font, const QColor& textColour,
                             const QColor& symbolColour, Symbol symbol, QPoint textOffset);
};

}  // namespace kestra
