#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <array>

namespace kestra {

// The four 15x15 direction arrows after the guidance texts (left, right, up, down, in the
// order of DirectionGlyph), drawn on the info-box background.
class DirectionGlyphs {
 public:
  static constexpr int kSize = 15;

  void Rebuild(QColor background, QColor arrow);
  // Draws glyph `index` with its top-left at (x, y); nothing for kGlyphNone.
  void Draw(QPainter& p, int x, int y, int index) const;

 private:
  std::array<QImage, 4> images_;
};

}  // namespace kestra
