#pragma once
#include "display/common/qt/Page.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/mapview/qt/MapBackdrop.h"

namespace kestra {

class CKestraDoc;

// The "North-Up" page: the moving map north up with the aircraft in the page's middle, and
// the profile's indicator while an altitude constraint lies ahead. Edit mode shows this page,
// around the edit cursor.
class NorthUpPage : public Page {
 public:
  NorthUpPage(CKestraDoc& doc, MapBackdrop& backdrop, const GuidancePainter& guidance);

  PageTraits Traits() const override;
  PageDrawn Draw(PageCanvas& canvas) override;
  int Hint() const override;
  PageClick Click(QPoint at) override;

 private:
  CKestraDoc& doc_;
  MapBackdrop& backdrop_;
  const GuidancePainter& guidance_;
};

}  // namespace kestra
