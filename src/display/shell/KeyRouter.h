#pragma once
#include "display/common/DirectionKey.h"
#include "display/alarms/AlarmSet.h"
#include "display/alarms/GearWarning.h"

namespace kestra {

// What a direction key does, decided in the view's order: a due alarm or the gear warning
// takes the key first, then a list panel, then the map drag of edit mode, then the active
// waypoint (up, down) and the simulator's turn or the zoom (left, right).
struct KeyAction {
  enum Kind {
    kAcknowledged,
    kPanelKey,
    kPanMap,
    kNextWaypoint,
    kPreviousWaypoint,
    kSimulatorTurnLeft,
    kSimulatorTurnRight,
    kZoomOut,
    kZoomIn,
  };
  Kind kind = kAcknowledged;
  int panelKey = 0;  // kPanelKey
  int panX = 0;      // kPanMap: pixels as PanMap takes them
  int panY = 0;
};

struct KeyContext {
  bool listPanel = false;
  bool editMode = false;
  bool simulatorOn = false;
  int pageWidth = 0;
  int pageHeight = 0;
};

class KeyRouter {
 public:
  // Acknowledges an alarm or the gear warning itself; the caller carries out the rest.
  static KeyAction Route(DirectionKey key, const KeyContext& context, AlarmSet& alarms, GearWarning& gear,
                         Tick now);
  // The edit cursor's move for a map drag of (dx, dy) pixels at `rangeNm` over the page
  // width: radians towards east and north.
  static void PanOffsetRadians(int dx, int dy, int rangeNm, int pageWidth, double& east, double& north);
};

}  // namespace kestra
