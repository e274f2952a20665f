#pragma once
#include <QColor>
#include <QFont>

#include "display/common/ColorTable.h"
#include "display/common/qt/Page.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/mapview/qt/MapBackdrop.h"

namespace kestra {

class CKestraDoc;

// The "Map" page: the track-up moving map with the track box and its pointer at the top, and
// the profile's indicator while an altitude constraint lies ahead.
class MapPage : public Page {
 public:
  MapPage(CKestraDoc& doc, MapBackdrop& backdrop, const GuidancePainter& guidance, const ColorTable& colors,
          const DisplayFonts& fonts, int dotsPerInch);

  PageTraits Traits() const override;
  void Rebuild(const DisplayFonts& fonts) override;
  PageDrawn Draw(PageCanvas& canvas) override;
  int Hint() const override;
  PageClick Click(QPoint at) override;

 private:
  void DrawTrackBox(QPainter& p, const PageGeometry& g, double trackMag) const;

  CKestraDoc& doc_;
  MapBackdrop& backdrop_;
  const GuidancePainter& guidance_;
  const ColorTable& colors_;
  int dotsPerInch_;
  QFont trackFont_;
  QColor grid_, background_, track_;
};

}  // namespace kestra
