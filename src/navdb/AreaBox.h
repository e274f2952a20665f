#pragma once

namespace kestra {

// An area query's box in degrees. West may be greater than east: the box then crosses the
// 180 degree meridian.
struct AreaBox {
  double west = 0.0;
  double east = 0.0;
  double south = 0.0;
  double north = 0.0;
};

}  // namespace kestra
