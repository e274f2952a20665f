#pragma once

namespace kestra {

// The region an import keeps, in degrees; edges belong to it. West may exceed east for a
// region across the 180 degree meridian. An unset box keeps everything.
struct ImportBox {
  bool set = false;
  double west = -180, east = 180, south = -90, north = 90;

  bool Contains(double latDeg, double lonDeg) const {
    if (!set) return true;
    if (latDeg < south || latDeg > north) return false;
    return west <= east ? (lonDeg >= west && lonDeg <= east) : (lonDeg >= west || lonDeg <= east);
  }
};

}  // namespace kestra
