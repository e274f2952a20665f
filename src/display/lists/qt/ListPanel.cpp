/*
 * Makes the panel's font from the host's settings and lays the panel out by its measures.
 */
#include "display/lists/qt/ListPanel.h"

#include <QFontMetrics>
#include <cmath>

namespace kestra {

QFont ListPanel::MakePanelFont(double scale, int weight, bool italic) const {
  const FontSettings& fonts = host_.Fonts();
  QFont font(QString::fromStdString(fonts.face));
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(italic);
  // Points to pixels at 72 points per inch: 12 points at 96 dots per inch give 16. The result is
  // kept at 1 or more, as Qt requires.
  const double height = host_.DotsPerInch() * fonts.BasePoints() * scale / 72.0;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(height))));
  return font;
}

// Each step uses the one before: font, metrics, panel box.
void ListPanel::CreateFonts(QSize client) {
  font_ = MakePanelFont(1.0, 400, false);
  QFontMetrics metrics(font_);
  metrics_ = ListMetrics::FromFont(metrics.height(), metrics.averageCharWidth());
  panel_ = PanelBox(client.width(), client.height(), metrics_);
}

}  // namespace kestra
