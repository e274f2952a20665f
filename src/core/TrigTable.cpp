/*
 * Looks up sines in a table of whole degrees; cosine is the sine 90 degrees further on, and
 * RotatePoint combines the two.
 */
#include "core/TrigTable.h"

#include <array>
#include <cmath>

#include "core/Geodesy.h"
#include "core/Numbers.h"

namespace kestra {

namespace {

// Built once, at first use, and kept for the life of the process.
const std::array<double, 360>& SineTable() {
  static const std::array<double, 360> table = [] {
    std::array<double, 360> t{};
    for (int k = 0; k < 360; ++k) t[k] = std::sin(k * kRadPerDeg);
    return t;
  }();
  return table;
}

unsigned TableIndex(int k) {
  long long wide = k;
  // Adds just enough full turns to make the angle non-negative: -90 gives 449 / 360 = 1 turn, so
  // 270.
  if (wide < 0) wide += 360LL * ((359ULL - static_cast<unsigned long long>(wide)) / 360ULL);
  return static_cast<unsigned>(wide % 360);
}

}  // namespace

double SinDeg(int degrees) { return SineTable()[TableIndex(degrees)]; }

// Widened before adding 90, which could overflow an int.
double CosDeg(int degrees) { return SinDeg(static_cast<int>((static_cast<long long>(degrees) + 90) % 360)); }

IntPoint RotatePoint(double x, double y, int angleDeg) {
  double c = CosDeg(angleDeg), s = SinDeg(angleDeg);
  return {RoundHalfAway(x * c - y * s), RoundHalfAway(y * c + x * s)};
}

}  // namespace kestra
