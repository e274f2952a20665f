#pragma once
#include <QFont>

#include "display/common/qt/Page.h"

namespace kestra {

class CKestraDoc;

// The "Satellite" page: the receiver's sky on black, each satellite at its azimuth and
// elevation, its signal bar, DGPS and the link status. No boxes are drawn beside it.
class SatellitePage : public Page {
 public:
  SatellitePage(CKestraDoc& doc, const DisplayFonts& fonts);

  PageTraits Traits() const override;
  void Rebuild(const DisplayFonts& fonts) override;
  PageDrawn Draw(PageCanvas& canvas) override;

 private:
  CKestraDoc& doc_;
  QFont font_;
};

}  // namespace kestra
