/*
 * Decides how much of each class is drawn, from fixed tables and small formulas: the scales at
 * which it appears and gets labels, how far its vertices are thinned, the smallest size worth
 * drawing and its place in a pass. The functions keep no state. A class number without a table row
 * falls back to thresholds of kNever or to detail level 0.
 */
#include "terrain/MapDetail.h"

#include <cmath>

#include "core/Geodesy.h"

namespace kestra::mapdetail {

namespace {

constexpr double N = kNever;
constexpr std::array<std::array<double, 5>, 16> kThresholds = {{
    {N, N, N, N, N},        // 0
    {3, 7, 11, 7, 11},      // 1 lakes
    {5, 7, 11, 7, 11},      // 2 major roads
    {10, N, N, N, N},       // 3 roads
    {0, 4, 10, 4, 10},      // 4 elevation
    {3, 4, 7.5, 4, 7.5},    // 5 populated
    {7, N, N, N, N},        // 6 railroads
    {7, 7, 11, 7, 11},      // 7 rivers
    {N, N, N, N, N},        // 8
    {N, N, N, N, N},        // 9
    {3, 7, 11, 7, 11},      // 10 major rivers
    {N, N, N, N, N},        // 11
    {0, N, 0, N, 0.5},      // 12
    {0, N, 7, N, 1},        // 13
    {0, 0.5, 8, 0.5, 8},    // 14
    {N, N, N, N, N},        // 15
}};

// Each step is the lower bound of a range band, and the arrays below are indexed by the same step,
// so all of them must keep the same length and order.
constexpr std::array<int, 6> kRangeSteps = {40, 65, 100, 250, 500, 1000};
constexpr std::array<int, 6> kAreas = {0, 0, 1, 2, 3, 6};          // 1, 5, 10
constexpr std::array<int, 6> kLines = {0, 1, 2, 3, 5, 10};         // 2, 3, 6, 7, 9, 12, 13
constexpr std::array<int, 6> kElevation = {1, 2, 3, 5, 5, 10};     // 4
constexpr std::array<int, 6> kLand = {0, 0, 0, 0, 0, 1};           // 14
constexpr std::array<int, 6> kNone = {0, 0, 0, 0, 0, 0};

const std::array<int, 6>& LevelsOf(int featureClass) {
  switch (featureClass) {
    case 1: case 5: case 10: return kAreas;
    case 2: case 3: case 6: case 7: case 9: case 12: case 13: return kLines;
    case 4: return kElevation;
    case 8: case 14: return kLand;  // the sea's outline is the land's
    default: return kNone;
  }
}

}  // namespace

const std::array<double, 5>& ScaleThresholds(int featureClass) {
  return kThresholds[featureClass >= 0 && featureClass < 16 ? featureClass : 0];
}

int DetailLevel(int featureClass, int rangeNm) {
  if (rangeNm < kRangeSteps[0]) return 0;
  // Class 4 at 120 nm stops at step 2, the band from 100 up to 250, and gets level 3; from 1000 nm
  // on it gets 10.
  size_t step = 0;
  while (step + 1 < kRangeSteps.size() && rangeNm >= kRangeSteps[step + 1]) ++step;
  return LevelsOf(featureClass)[step];
}

bool IsSizeSorted(int featureClass) {
  switch (featureClass) {
    case 1: case 4: case 5: case 8: case 9: case 10: case 14: return true;
    default: return false;
  }
}

double DetailThreshold(double pixelsPerNm, double midLatitudeDeg) {
  // Written as a negation so that NaN also returns 0, a threshold that no positive size falls
  // below.
  if (!(pixelsPerNm > 0)) return 0;
  double side = 4 / pixelsPerNm;  // nautical miles
  // Longitude degrees shrink with the cosine of the latitude: at 2 pixels per nm and latitude 60
  // the side is 2 nm, so 2/30 x 2/60 gives about 0.0022 square degrees.
  return side / (60 * std::cos(midLatitudeDeg * kRadPerDeg)) * side / 60;
}

int PointLabelFlags(int featureClass, double pixelsPerNm, bool labelBit) {
  if (!labelBit) return 0;
  const auto& f = ScaleThresholds(featureClass);
  int flags = 0;
  // The higher label level is tested first so that just one flag of each pair is set: class 5 gets
  // 2 + 8 = 10 at scale 5, and 1 + 4 = 5 at scale 8.
  if (pixelsPerNm >= f[kLabel2]) {
    flags |= 1;
  } else if (pixelsPerNm >= f[kLabel1]) {
    flags |= 2;
  }
  if (pixelsPerNm >= f[kLabel4]) {
    flags |= 4;
  } else if (pixelsPerNm >= f[kLabel3]) {
    flags |= 8;
  }
  return flags;
}

namespace {
// Water areas (the sea made from the land) come first in the ".map" files too.
constexpr int kFirstPass[] = {8, 14, 10, 4, 1, 5, kBoundaries, 7, 6, 3, 2, kEndOfPass};
// Classes 9, 12 and 13 appear in this list alone, class 14 and the boundary lines in the first
// alone. Both lists must end with kEndOfPass, because DrawnInPass walks them without a length.
constexpr int kSecondPass[] = {8, 9, 10, 4, 1, 5, 7, 6, 3, 2, 12, 13, kEndOfPass};
}  // namespace

const int* PassOrder(int pass) { return pass == 0 ? kFirstPass : kSecondPass; }

bool DrawnInPass(int featureClass, int pass) {
  for (const int* c = PassOrder(pass); *c != kEndOfPass; ++c)
    if (*c == featureClass) return true;
  return false;
}

}  // namespace kestra::mapdetail
