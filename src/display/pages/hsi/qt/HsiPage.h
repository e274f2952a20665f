#pragma once
#include "display/common/ColorTable.h"
#include "display/common/qt/Page.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/instruments/qt/HsiGauge.h"

namespace kestra {

class CKestraDoc;

// The "HSI" page: the heading-up HSI on the plain page, with the map overlays and the
// profile's indicator while an altitude constraint lies ahead.
class HsiPage : public Page {
 public:
  // `hsi` is the gauge the "Map+HSI" page shows too: its values follow the tick on both.
  HsiPage(CKestraDoc& doc, const ColorTable& colors, HsiGauge& hsi, const GuidancePainter& guidance);

  PageTraits Traits() const override;
  void Layout(const PageGeometry& g, QSize client) override;
  PageDrawn Draw(PageCanvas& canvas) override;
  // The rose.
  std::vector<QRect> HintKeepOut() const override { return {hsi_.RoseRect()}; }

 private:
  CKestraDoc& doc_;
  const ColorTable& colors_;
  HsiGauge& hsi_;
  const GuidancePainter& guidance_;
};

}  // namespace kestra
