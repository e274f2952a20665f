#pragma once
#include <QRect>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "display/model/AttitudeOverlay.h"

namespace kestra {

class ColorTable;
class VantaModule;

// The "Vanta" page: the attitude library draws its instrument straight into the view's
// surface, then the cross-track scale, needle and text and the RESET button go on top.
class AttitudePage {
 public:
  static constexpr int kButtonWidth = 80;
  static constexpr int kButtonHeight = 25;

  explicit AttitudePage(const ColorTable& colors);

  // `p` paints on `surface`; `crossTrackNm` and `unit` as for LayoutAttitudeOverlay.
  void Draw(QPainter& p, QImage& surface, VantaModule* module, const QFont& font, double crossTrackNm,
            bool approach, DistanceUnit unit);
  // Where the RESET button was drawn last (nothing before the first drawing).
  bool InResetArea(QPoint point) const { return drawn_ && reset_.Contains(point.x(), point.y()); }
  // The RESET button as drawn last; empty before the first drawing.
  QRect ResetRect() const { return drawn_ ? QRect(reset_.x, reset_.y, reset_.width, reset_.height) : QRect(); }
  const AttitudeOverlay& Overlay() const { return overlay_; }

 private:
  void DrawOverlay(QPainter& p, const QFont& font);
  void DrawGlyph(QPainter& p, int glyph, QPoint topLeft, const QColor& colour, const QColor& rim);

  const ColorTable& colors_;
  QImage button_;
  AttitudeOverlay overlay_;
  AttitudeOverlay::Box reset_;
  bool drawn_ = false;
};

}  // namespace kestra
