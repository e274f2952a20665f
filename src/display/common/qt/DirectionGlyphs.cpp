/*
 * Paints the four arrow images for one pair of colours, after which drawing an arrow is a plain
 * image copy. Rebuild must run before Draw, since the images start out null.
 */
#include "display/common/qt/DirectionGlyphs.h"

#include <QPolygon>
#include <QTransform>

namespace kestra {

void DirectionGlyphs::Rebuild(QColor background, QColor arrow) {
  // One arrow pointing right, turned for the others.
  const QPolygon right({QPoint(2, 5), QPoint(8, 5), QPoint(8, 2), QPoint(13, 7), QPoint(8, 12), QPoint(8, 9), QPoint(2, 9)});
  const int turns[] = {180, 0, 270, 90};  // left, right, up, down
  for (int i = 0; i < 4; ++i) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    QTransform turn;
    // The last call applies to the points first: the arrow's centre (7, 7) moves to the origin,
    // turns clockwise there and moves back.
    turn.translate(7, 7).rotate(turns[i]).translate(-7, -7);
    p.drawPolygon(turn.map(right));
    images_[i] = image;
  }
}

void DirectionGlyphs::Draw(QPainter& p, int x, int y, int index) const {
  if (index < 0 || index >= static_cast<int>(images_.size())) return;
  p.drawImage(x, y, images_[index]);
}

}  // namespace kestra
