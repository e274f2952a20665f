/*
 * Turns direction commands and mouse events into actions on the parts of the view. For a direction
 * command, KeyRouter picks the action from the current state and it is carried out here. A drag
 * starts in Press and pans through Move, with dragging_ and dragStart_ carrying it from one event
 * to the next; other clicks are acted on in Release. Keys and drags pan through the same PanMap,
 * and the edit centre is then taken from the tick's position.
 */
#include "display/shell/qt/InputRouter.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "display/shell/KeyRouter.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"

namespace kestra {

InputRouter::InputRouter(QWidget& window, const ViewParts& parts, PageScreen& screen, ViewActions& actions,
                         std::function<void()> commandStatesChanged)
    : window_(window),
      parts_(parts),
      screen_(screen),
      actions_(actions),
      commandStatesChanged_(std::move(commandStatesChanged)) {}

void InputRouter::PanMap(int dx, int dy) {
  double east = 0;
  double north = 0;
  KeyRouter::PanOffsetRadians(dx, dy, parts_.pages.CurrentRange(), parts_.pages.Geometry().width, east, north);
  parts_.doc.MoveEditCursor(east, north);
  // The tick keeps its own copy of the position, which becomes the edit centre later, so the moved
  // cursor has to be copied over here.
  parts_.tick.SetPosition(parts_.doc.CurrentPosition());
  window_.repaint();  // at once, so a drag shows one picture per move
}

// Any command other than up, down and turn left is treated as the right key, so pass only the four
// direction commands.
void InputRouter::DirectionKey(int command) {
  CKestraDoc& doc = parts_.doc;
  const kestra::DirectionKey key = command == cmd::kUp         ? kKeyUp
                                   : command == cmd::kDown     ? kKeyDown
                                   : command == cmd::kTurnLeft ? kKeyLeft
                                                               : kKeyRight;
  KeyContext context;
  context.listPanel = parts_.registry.OpenPage() != nullptr;
  context.editMode = doc.EditMode();
  context.simulatorOn = doc.SimulatorOn();
  context.pageWidth = parts_.pages.Geometry().width;
  context.pageHeight = parts_.pages.Geometry().height;
  KeyAction action = KeyRouter::Route(key, context, parts_.alarms, parts_.gear, parts_.clock.Now());
  switch (action.kind) {
    case KeyAction::kAcknowledged: window_.update(); break;
    case KeyAction::kPanelKey:
      if (Page* list = parts_.registry.OpenPage();
          list && list->Key(static_cast<kestra::DirectionKey>(action.panelKey)))
        window_.update();
      break;
    case KeyAction::kPanMap:
      PanMap(action.panX, action.panY);
      // Each key press is a complete step: the centre moves along at once, so the next press
      // counts its offset from the new place.
      doc.SetEditCentre(parts_.tick.Position());
      break;
    case KeyAction::kNextWaypoint:
    case KeyAction::kPreviousWaypoint:
    case KeyAction::kSimulatorTurnLeft:
    case KeyAction::kSimulatorTurnRight:
      // Only the command id is handed on, so the document itself has to tell a waypoint step from
      // a simulator turn.
      doc.OnCommand(command);
      break;
    case KeyAction::kZoomOut: parts_.pages.ZoomOut(); break;
    case KeyAction::kZoomIn: parts_.pages.ZoomIn(); break;
  }
}

// The edge is a band 50 pixels wide: on a page 800 wide, x from 0 to 49 and from 750 up counts.
// Points outside the page count as well.
bool InputRouter::NearPageEdge(QPoint point) const {
  const PageGeometry& g = parts_.pages.Geometry();
  return point.x() < 50 || point.y() < 50 || point.x() >= g.width - 50 || point.y() >= g.height - 50;
}

void InputRouter::Press(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && parts_.loading.ViewReady() && parts_.doc.EditMode() &&
      NearPageEdge(event->position().toPoint())) {
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    window_.setCursor(Qt::ClosedHandCursor);
  }
}

void InputRouter::Move(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Screen y grows downwards, so the vertical offset is reversed: a drag from (20, 300) to (50,
  // 280) pans by 30 and 20.
  if (dragging_) {
    // The document places its cursor at the edit centre plus the offset, and the centre moves
    // only when the drag ends: each move hands on the whole offset from the drag start.
    PanMap(at.x() - dragStart_.x(), dragStart_.y() - at.y());
    return;
  }
  if (parts_.doc.EditMode() && NearPageEdge(at)) window_.setCursor(Qt::OpenHandCursor);
  else if (screen_.Alarm0Box().contains(at)) window_.setCursor(Qt::PointingHandCursor);
  else window_.unsetCursor();
}

void InputRouter::Release(QMouseEvent* event) {
  const bool ready = parts_.loading.ViewReady();
  if (event->button() == Qt::RightButton && ready) parts_.map.ShowContextMenu(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !ready) return;
  CKestraDoc& doc = parts_.doc;
  const QPoint at = event->position().toPoint();
  if (parts_.alarms.AcknowledgeAlarm(parts_.clock.Now(), parts_.gear)) {
    window_.update();
    return;
  }
  if (dragging_) {
    dragging_ = false;
    window_.unsetCursor();
    doc.SetEditCentre(parts_.tick.Position());
    return;
  }
  Page& page = parts_.registry.At(screen_.ShownPage());
  // Such a page keeps the click even if it makes no use of it, so the overlays are not asked. In
  // edit mode the click skips the page and goes on to them.
  if (page.Traits().ownsClicks && !doc.EditMode()) {
    // A list page highlights a picked row and opens Go To for a row it accepts; the attitude
    // page takes no other click than its RESET.
    const PageClick click = page.Click(at);
    if (click == PageClick::kPicked) {
      const ActiveLeg leg = doc.Leg();
      actions_.ShowGotoDialog(leg.activeKey, leg.obsCourseMag);
    }
    if (click == PageClick::kChanged || click == PageClick::kPicked) window_.update();
    return;
  }
  if (ClickOverlays(at)) return;
  // Anything else is a click on the map: its labels answer.
  (doc.EditMode() ? parts_.registry.At(kPageNorthUp) : page).Click(at);
}

// Returns true once an overlay has used the click, which ends the handling in Release; false lets
// the map have it. The order of the tests decides who wins where two overlays overlap, with the
// info box first.
bool InputRouter::ClickOverlays(QPoint at) {
  CKestraDoc& doc = parts_.doc;
  ViewActions& actions = actions_;
  MapOverlays& overlays = parts_.overlays;
  const int x = at.x();
  const int y = at.y();
  if (const auto click = overlays.TakeInfoBoxClick(x, y)) {
    const std::string& key = click->key;
    if (click->hit == InfoBoxHit::kAction) {
      if (doc.EditMode()) {
        // The action toggles in edit mode: a key already in the plan is removed, any other is
        // added.
        if (doc.IsInPlan(key)) doc.RemoveFromPlan(key);
        else doc.AppendToPlan(key);
      } else if (std::string error = actions.NavigateTo(key, "", kNoAltitude); !error.empty()) {
        actions.ShowError(error);
      }
    } else if (click->hit == InfoBoxHit::kInfo) {
      actions.ShowAirportInfo(key);
    } else if (click->hit == InfoBoxHit::kDiagram) {
      // Clears the dismissed airport, since asking for a diagram by hand also allows the tick to
      // open it by itself again. The diagram is opened below even when NavigateTo reports an
      // error.
      parts_.tick.SetDismissedAirport({});
      if (std::string error = actions.NavigateTo(key, "", kNoAltitude); !error.empty()) actions.ShowError(error);
      actions.OpenAirportDiagram(key);
    } else if (click->hit == InfoBoxHit::kDme) {
      overlays.AddDme(key);
    }
    // Done for every info box click, whichever part was hit, as the plan or the active leg may
    // have changed.
    commandStatesChanged_();
    window_.update();
    return true;
  }
  // The box is tested first, so ClickAlarm0 is not called for clicks elsewhere. If it returns
  // false, the click goes on to the tests below.
  if (screen_.Alarm0Box().contains(at) && parts_.alarms.ClickAlarm0(parts_.clock.Now())) {
    window_.update();
    return true;
  }
  if (doc.EditMode()) return false;
  const MapOverlays::DiagramClick diagram = overlays.ClickDiagram(x, y);
  if (diagram.kind == MapOverlays::DiagramClick::kRunway) {
    actions.SelectDiagramRunway(diagram.airportKey, diagram.end);
    return true;
  }
  if (diagram.kind == MapOverlays::DiagramClick::kTitle) {
    // Without this key, a later tick with a fix within 30 NM of the active airport could open the
    // diagram again.
    parts_.tick.SetDismissedAirport(diagram.airportKey);
    actions.CloseAirportDiagram();
    return true;
  }
  if (Contains(parts_.navData.AltBoxRect(), x, y)) {
    // Posted to the event loop so that the dialog opens after this mouse event is finished; with
    // the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, &window_, [&actions] { actions.ShowAltitudeDialog(); });
    return true;
  }
  const PageGeometry& g = parts_.pages.Geometry();
  if (overlays.ClickDmeLabels(x, y, g.width, g.height)) {
    window_.update();
    return true;
  }
  return false;
}

}  // namespace kestra
