#pragma once
#include <QRect>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "core/Units.h"
#include "display/common/qt/Page.h"
#include "display/pages/attitude/AttitudeOverlay.h"

namespace kestra {

class CKestraDoc;
class ColorTable;
class VantaModule;

// The "Vanta" page: the attitude library draws its instrument straight into the shell's
// surface, then the cross-track scale, needle and text and the RESET button go on top. It
// takes no click but its RESET, and stays while the approach guidance runs.
class AttitudePage : public Page {
 public:
  static constexpr int kButtonWidth = 80;
  static constexpr int kButtonHeight = 25;

  AttitudePage(CKestraDoc& doc, const ColorTable& colors, const DisplayFonts& fonts, PageRequests& requests);

  PageTraits Traits() const override;
  void Rebuild(const DisplayFonts& fonts) override;
  PageDrawn Draw(PageCanvas& canvas) override;
  // RESET resets the module, with the tick paused (a failure is told in a message box).
  PageClick Click(QPoint at) override;
  // RESET, and the cross-track scale with its needle above the page's bottom.
  std::vector<QRect> HintKeepOut() const override;

  // Where the RESET button was drawn last (nothing before the first drawing).
  bool InResetArea(QPoint point) const { return drawn_ && reset_.Contains(point.x(), point.y()); }
  // The RESET button as drawn last; empty before the first drawing.
  QRect ResetRect() const { return drawn_ ? QRect(reset_.x, reset_.y, reset_.width, reset_.height) : QRect(); }
  const AttitudeOverlay& Overlay() const { return overlay_; }

 private:
  // `p` paints on `surface`; `crossTrackNm` and `unit` as for LayoutAttitudeOverlay.
  void DrawInstrument(QPainter& p, QImage& surface, VantaModule* module, double crossTrackNm, bool approach,
                      DistanceUnit unit);
  void DrawOverlay(QPainter& p, const QFont& font);
  void DrawGlyph(QPainter& p, int glyph, QPoint topLeft, const QColor& colour, const QColor& rim);

  CKestraDoc& doc_;
  const ColorTable& colors_;
  PageRequests& requests_;
  QFont font_;
  QImage button_;
  AttitudeOverlay overlay_;
  AttitudeOverlay::Box reset_;
  bool drawn_ = false;
};

}  // namespace kestra
