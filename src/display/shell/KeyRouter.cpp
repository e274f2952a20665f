/*
 * Maps a direction key to one action by testing the context in order of precedence, the first
 * match winning. Only the acknowledgement happens here; everything else is returned as a KeyAction
 * for the caller.
 */
#include "display/shell/KeyRouter.h"

#include "core/Geodesy.h"
#include "core/Numbers.h"

namespace kestra {

KeyAction KeyRouter::Route(DirectionKey key, const KeyContext& c, AlarmSet& alarms, GearWarning& gear, Tick now) {
  KeyAction a;
  // The action is returned with its default kind, kAcknowledged, so the key does nothing further.
  if (alarms.AcknowledgeAlarm(now, gear)) return a;
  if (c.listPanel) {
    a.kind = KeyAction::kPanelKey;
    a.panelKey = key;
    return a;
  }
  if (c.editMode) {
    a.kind = KeyAction::kPanMap;
    // One key press pans by 40 % of the page: on 1000 by 600 pixels left gives panX 400 and up
    // gives panY -240.
    int across = RoundHalfAway(0.4 * c.pageWidth);
    int down = RoundHalfAway(0.4 * c.pageHeight);
    switch (key) {
      case kKeyUp: a.panY = -down; break;
      case kKeyDown: a.panY = down; break;
      case kKeyLeft: a.panX = across; break;
      case kKeyRight: a.panX = -across; break;
    }
    return a;
  }
  switch (key) {
    case kKeyUp: a.kind = KeyAction::kNextWaypoint; break;
    case kKeyDown: a.kind = KeyAction::kPreviousWaypoint; break;
    case kKeyLeft: a.kind = c.simulatorOn ? KeyAction::kSimulatorTurnLeft : KeyAction::kZoomOut; break;
    case kKeyRight: a.kind = c.simulatorOn ? KeyAction::kSimulatorTurnRight : KeyAction::kZoomIn; break;
  }
  return a;
}

void KeyRouter::PanOffsetRadians(int dx, int dy, int rangeNm, int pageWidth, double& east, double& north) {
  east = north = 0;
  if (pageWidth <= 0) return;
  // A nautical mile is one minute of arc, and pi radians hold 10800 of them. A range of 65 over
  // 650 px is 0.1 nm per pixel, so 100 px are 10 nm or about 0.0029 radians.
  double radiansPerPixel = static_cast<double>(rangeNm) / pageWidth * (kPi / 10800.0);
  east = dx * radiansPerPixel;
  north = dy * radiansPerPixel;
}

}  // namespace kestra
