#pragma once
#include "terrain/MapArea.h"

namespace kestra {

// An area query's box in degrees: the same rectangle as a map area (west may be greater than
// east: the box then crosses the 180 degree meridian).
using AreaBox = MapArea;

}  // namespace kestra
