#pragma once
#include <string>

namespace kestra {

// How one obstacle is marked on the moving map, by its clearance below the aircraft.
struct ObstacleMark {
  enum Kind { kSkip, kStop, kGrid, kCaution, kDanger };
  Kind kind = kSkip;
  std::string text;
};

namespace obstaclerules {
// Symbol height in pixels at a range (1 nm 38 ... 65 nm 16).
int SymbolHeight(int rangeNm);
// Obstacles come in highest first: kStop ends the drawing (all further ones are lower).
// `altitudeFt` is kNoAltitude when unknown: then no clearance can be told, and the obstacles
// are marked with their top elevation like in edit mode.
ObstacleMark Mark(int topFt, int heightFt, int altitudeFt, int thresholdFt, bool editMode);
}  // namespace obstaclerules

}  // namespace kestra
