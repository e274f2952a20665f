#pragma once
#include <vector>

#include "core/TrigTable.h"

namespace kestra {

// The corner of a symbol a navaid's identifier takes first (airports upper right, VORs upper
// left, NDBs lower left, fixes lower right).
enum class LabelCorner { kUpperRight, kUpperLeft, kLowerLeft, kLowerRight };

// Text box corners (top-left, from the anchor) for a `w` x `h` text beside a symbol whose text
// keeps `d` pixels from the anchor: the preferred corner, the other three corners, then right,
// left, above and below the symbol.
std::vector<IntPoint> AroundSymbol(LabelCorner preferred, int w, int h, int d);

// For a text centred on its anchor (a place name, a spot height): centred, then just above,
// below, right and left of the anchor, then its four diagonal neighbours.
std::vector<IntPoint> AroundPoint(int w, int h);

}  // namespace kestra
