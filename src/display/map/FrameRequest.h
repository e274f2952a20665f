#pragma once
#include "core/Geodesy.h"

namespace kestra {

// Coverage flags of a page rendering, handed back to the engine.
inline constexpr int kCoverNearEdge = 4;  // a corner within 50 pixels of the frame's edge
inline constexpr int kCoverOutside = 8;   // a corner outside the frame
inline constexpr int kNoRotation = 1000;  // rotation or track unknown: north-up

// The page the engine renders into: size and where the aircraft sits.
struct PageFrame {
  int width = 0;
  int height = 0;
  int centreX = 0;
  int centreY = 0;
};

// What a page rendering asks the engine to build a frame for.
struct FrameRequest {
  GeoPoint position;
  int rotationDeg = kNoRotation;
  int trackDeg = kNoRotation;
  int force = 0;  // 0 none, 1 rebuild, 2 rebuild and refresh the label fonts
  int centreY = 0;
  int rangeNm = 65;
  int coverage = 0;
  bool approach = false;
  PageFrame page;
};

}  // namespace kestra
