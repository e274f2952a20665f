#pragma once
#include "display/common/qt/Page.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/instruments/qt/HsiGauge.h"
#include "display/mapview/qt/MapBackdrop.h"

namespace kestra {

class CKestraDoc;

// The "Map+HSI" page: the HSI over the track-up moving map, and the profile's indicator while
// an altitude constraint lies ahead.
class MapHsiPage : public Page {
 public:
  // `hsi` is the gauge the "HSI" page shows too: its values follow the tick on both.
  MapHsiPage(CKestraDoc& doc, MapBackdrop& backdrop, HsiGauge& hsi, const GuidancePainter& guidance);

  PageTraits Traits() const override;
  void Layout(const PageGeometry& g, QSize client) override;
  PageDrawn Draw(PageCanvas& canvas) override;
  // The rose.
  std::vector<QRect> HintKeepOut() const override { return {hsi_.RoseRect()}; }
  int Hint() const override;
  PageClick Click(QPoint at) override;

 private:
  CKestraDoc& doc_;
  MapBackdrop& backdrop_;
  HsiGauge& hsi_;
  const GuidancePainter& guidance_;
};

}  // namespace kestra
