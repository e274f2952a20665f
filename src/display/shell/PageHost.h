#pragma once
#include "core/Geodesy.h"
#include "display/common/PageGeometry.h"

namespace kestra {

// What the page logic asks of the window side: layout, the renderer, the list panels.
class PageHost {
 public:
  virtual ~PageHost() = default;
  // The client area minus the nav-data grid.
  virtual void PageArea(int& width, int& height) const = 0;
  // A new layout: hand the centre to the HSI and the renderer, the page size to the renderer.
  virtual void LayoutChanged(const PageGeometry& geometry) = 0;
  // The renderer takes the new range with its current centre.
  virtual void RangeChanged(int rangeNm) = 0;
  // Creates the list panel of page 6 (flight plan) or 7 (nearest); ClosePanel deletes any.
  virtual void OpenPanel(int page) = 0;
  virtual void ClosePanel() = 0;
  virtual void Repaint() = 0;
  // Offset in page pixels (x right, y up) of `point` from the renderer's centre at `rangeNm`
  // with the page's rotation; false when it cannot be projected.
  virtual bool ProjectFromCentre(const GeoPoint& point, int rangeNm, double& dx, double& dy) const = 0;
};

}  // namespace kestra
