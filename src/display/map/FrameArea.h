#pragma once
#include "display/map/FrameRequest.h"
#include "terrain/MapArea.h"

namespace kestra {

// The geographic area of the frame for a request: the page's extents around the aircraft
// with a margin, turned with the track or stretched toward it, then snapped outward to a
// grid that depends on the range so that requests while moving a little give the same area.
MapArea ComputeFrameArea(const FrameRequest& request, const PageFrame& page);

// Cells per degree of the snapping grid at a range.
int SnapCellsPerDegree(int rangeNm);

// Snaps a box (degrees, east may be below west across the date line) outward to 1/g degree.
MapArea SnapArea(const MapArea& area, int cellsPerDegree);

}  // namespace kestra
