/*
 * Lists offsets from an anchor to the top-left corner of a text box, y growing downwards, in the
 * order they are to be tried.
 */
#include "display/map/labels/LabelCandidates.h"

namespace kestra {

std::vector<IntPoint> AroundSymbol(LabelCorner preferred, int w, int h, int d) {
  // With w = 40, h = 12 and d = 5, upperLeft is {-45, -12}: the text ends 5 pixels left of the
  // anchor and its bottom is level with it.
  const IntPoint upperRight{d, -h}, upperLeft{-w - d, -h}, lowerLeft{-w - d, 0}, lowerRight{d, 0};
  std::vector<IntPoint> c;
  switch (preferred) {
    case LabelCorner::kUpperRight: c = {upperRight, upperLeft, lowerRight, lowerLeft}; break;
    case LabelCorner::kUpperLeft: c = {upperLeft, upperRight, lowerLeft, lowerRight}; break;
    case LabelCorner::kLowerLeft: c = {lowerLeft, lowerRight, upperLeft, upperRight}; break;
    case LabelCorner::kLowerRight: c = {lowerRight, lowerLeft, upperRight, upperLeft}; break;
  }
  c.push_back({d + 1, -h / 2});
  c.push_back({-w - d - 1, -h / 2});
  c.push_back({-w / 2, -h - d});
  c.push_back({-w / 2, d});
  return c;
}

std::vector<IntPoint> AroundPoint(int w, int h) {
  return {{-w / 2, -h / 2}, {-w / 2, -h - 4}, {-w / 2, 4}, {6, -h / 2}, {-w - 6, -h / 2},
          {6, -h - 4}, {-w - 6, 4}, {-w - 6, -h - 4}, {6, 4}};
}

}  // namespace kestra
