#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <vector>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/navdata/NavDataFields.h"
#include "display/common/qt/DirectionGlyphs.h"

namespace kestra {

// Draws the nav-data boxes: caption band, value and the cross-track's arrow. The box sizes are
// measured from the fonts when the painter is (re)built.
class NavDataPainter {
 public:
  NavDataPainter(const ColorTable& colors, const DisplayFonts& fonts);
  // After a scheme or font change.
  void Rebuild(const DisplayFonts& fonts);
  // The box sizes for a page `pageWidth` wide: the compact form (values in the small font)
  // where the columns would otherwise reach the instruments in the page's middle. The texts
  // are the same in both.
  NavBoxMetrics Metrics(int pageWidth) const;
  void Draw(QPainter& p, const NavBoxMetrics& metrics, const std::vector<NavBox>& boxes) const;

  static constexpr int kCompactPageWidth = 900;

 private:
  const ColorTable& colors_;
  QFont caption_, value_, small_;
  NavBoxMetrics narrow_, compact_;
  QColor border_, background_, text_, header_, headerBackground_;
  DirectionGlyphs arrows_;
};

}  // namespace kestra
