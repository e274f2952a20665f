#pragma once
#include "display/common/ColorTable.h"
#include "display/common/qt/Page.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/mapview/qt/MapBackdrop.h"
#include "display/pages/efis/EfisArc.h"
#include "display/pages/efis/qt/EfisArcPainter.h"

namespace kestra {

class CKestraDoc;

// The "EFIS" page: the moving map with the aircraft low on the page under the heading arc,
// the track box on the arc, the pointer to the active waypoint and the cross-track under the
// aircraft, and the profile's indicator while an altitude constraint lies ahead.
class EfisPage : public Page {
 public:
  EfisPage(CKestraDoc& doc, MapBackdrop& backdrop, const GuidancePainter& guidance, const ColorTable& colors,
           const DisplayFonts& fonts, int dotsPerInch);

  PageTraits Traits() const override;
  void Layout(const PageGeometry& g, QSize client) override;
  void Rebuild(const DisplayFonts& fonts) override;
  PageDrawn Draw(PageCanvas& canvas) override;
  int Hint() const override;
  PageClick Click(QPoint at) override;

  const EfisArc& Arc() const { return arc_; }

 private:
  CKestraDoc& doc_;
  MapBackdrop& backdrop_;
  const GuidancePainter& guidance_;
  int dotsPerInch_;
  EfisArc arc_;
  EfisArcPainter arcPainter_;
};

}  // namespace kestra
