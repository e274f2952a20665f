#pragma once
#include <array>

namespace kestra {

// How much of each feature class the base map draws at a given scale (pixels per nautical
// mile) and range (nautical miles).
namespace mapdetail {

// Scale thresholds of a class: draw, then label levels 1 to 4. kNever is never reached.
inline constexpr double kNever = 1e10;
enum Threshold { kDraw = 0, kLabel1, kLabel2, kLabel3, kLabel4 };
const std::array<double, 5>& ScaleThresholds(int featureClass);

// Vertices dropped between two kept ones for a class at a range (0 below 40 nm).
int DetailLevel(int featureClass, int rangeNm);

// Classes whose sections are sorted by size measure, ascending.
bool IsSizeSorted(int featureClass);

// The size, in square degrees, of a 4 x 4 pixel square at `pixelsPerNm` and a latitude:
// features smaller than that are not drawn.
double DetailThreshold(double pixelsPerNm, double midLatitudeDeg);

// Label flags of the populated-place point blocks: 0 without the class's label bit, else
// 1 (scale >= label 2) or 2 (>= label 1), plus 4 (>= label 4) or 8 (>= label 3).
int PointLabelFlags(int featureClass, double pixelsPerNm, bool labelBit);

// The order classes are drawn in one pass (0 the ".map" files, 1 the ".hi.map" files);
// kBoundaries stands for the boundary lines collected during the area classes of pass 0.
inline constexpr int kBoundaries = -1;
inline constexpr int kEndOfPass = -2;
const int* PassOrder(int pass);
// Whether files of a pass draw a class at all.
bool DrawnInPass(int featureClass, int pass);

}  // namespace mapdetail
}  // namespace kestra
