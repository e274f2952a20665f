/*
 * Paints a landscape of the size asked for, with a bird's silhouette and a title, and returns it
 * as a finished image. Bird and title take their size from the shorter side, while the horizon and
 * the bird's centre are fractions of width and height. The title's rectangle has its own function,
 * so its place can be had without painting.
 */
#include "display/shell/qt/SplashImage.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kestra {

namespace {

// At 800 x 480 this is 480 / 400 = 1.2; the max keeps it above zero for an empty size.
double ScaleOf(QSize size) { return std::max(1, std::min(size.width(), size.height())) / 400.0; }
// Small enough for the strip beside the report's buttons, at the bottom.
int TitlePixels(QSize size) { return std::clamp(static_cast<int>(36 * ScaleOf(size)), 8, 22); }

}  // namespace

QRect SplashTitleRect(QSize size) {
  const int h = std::max(1, size.height());
  // Left of the report's "OK" button, which stands 35/96 inch above the bottom at the centre.
  const int height = TitlePixels(size) + 6;
  // At 800 x 480 the font clamps from 43 to 22 pixels, so the height is 28 and the top 480 - 28 -
  // 2 = 450, below the horizon at 360.
  return QRect(12, h - height - 2, std::max(1, size.width() / 3), height);
}

QImage SplashImage(QSize size) {
  // At least 1 x 1, because QPainter cannot paint on a null image.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  QPainter p(&image);
  const int w = image.width();
  const int h = image.height();
  const int horizon = h * 3 / 4;
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0.0, QColor(120, 170, 230));
  sky.setColorAt(1.0, QColor(235, 244, 252));
  p.fillRect(0, 0, w, horizon, sky);
  QLinearGradient ground(0, horizon, 0, h);
  ground.setColorAt(0.0, QColor(190, 205, 150));
  ground.setColorAt(1.0, QColor(120, 150, 90));
  p.fillRect(0, horizon, w, h - horizon, ground);
  // A kestrel's outline, wings spread, high on the left.
  p.setRenderHint(QPainter::Antialiasing);
  const double s = ScaleOf(image.size());
  QPainterPath bird;
  const double cx = w * 0.22;
  const double cy = h * 0.2;
  bird.moveTo(cx - 60 * s, cy + 6 * s);
  bird.quadTo(cx - 25 * s, cy - 18 * s, cx, cy);
  bird.quadTo(cx + 25 * s, cy - 18 * s, cx + 60 * s, cy + 6 * s);
  bird.quadTo(cx + 25 * s, cy - 6 * s, cx + 4 * s, cy + 8 * s);
  bird.lineTo(cx + 8 * s, cy + 26 * s);
  bird.lineTo(cx - 8 * s, cy + 26 * s);
  bird.lineTo(cx - 4 * s, cy + 8 * s);
  bird.quadTo(cx - 25 * s, cy - 6 * s, cx - 60 * s, cy + 6 * s);
  p.fillPath(bird, QColor(90, 60, 40));
  QFont title("Liberation Sans Narrow");
  title.setBold(true);
  title.setPixelSize(TitlePixels(image.size()));
  p.setFont(title);
  p.setPen(QColor(250, 250, 235));
  p.drawText(SplashTitleRect(image.size()), Qt::AlignLeft | Qt::AlignVCenter, "Kestra");
  return image;
}

}  // namespace kestra
