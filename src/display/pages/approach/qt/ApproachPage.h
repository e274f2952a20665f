#pragma once
#include "display/common/ColorTable.h"
#include "display/common/qt/Page.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/mapview/qt/MapBackdrop.h"

namespace kestra {

class CKestraDoc;

// The runway approach as every page but the attitude page shows it while the approach
// guidance is active: the map centred on the page's middle (the page's own map on the map
// pages, the "Map" page's on the others) under the approach needles and the track box.
class ApproachPage : public Page {
 public:
  ApproachPage(CKestraDoc& doc, MapBackdrop& backdrop, const GuidancePainter& guidance, const ColorTable& colors,
               int dotsPerInch);

  PageTraits Traits() const override;
  // Draws for the page `canvas.page`.
  PageDrawn Draw(PageCanvas& canvas) override;

 private:
  CKestraDoc& doc_;
  MapBackdrop& backdrop_;
  const GuidancePainter& guidance_;
  const ColorTable& colors_;
  int dotsPerInch_;
};

}  // namespace kestra
