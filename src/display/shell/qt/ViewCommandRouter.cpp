/*
 * Answers the display's commands by passing them on: the page controller zooms and changes pages,
 * the document toggles its modes, and ViewActions navigates and opens dialogs and help.
 * UpdateCommand and OnCommand are two separate paths. The first works out a menu or button state
 * from a fresh ViewCommandState, the second carries the command out and then runs the
 * afterCommand_ callback. The return values tell the caller whether the command was taken here,
 * and the three switches have to be kept in step when a command is added.
 */
#include "display/shell/qt/ViewCommandRouter.h"

#include "core/StringTable.h"
#include "display/alarms/qt/AlarmDialog.h"
#include "display/navdata/NavDataFeed.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"

namespace kestra {

// The ViewParts struct is copied, but its members are references, so the copy still points at the
// view's own objects. These, the window, the actions and the input router must outlive the router.
// Both callbacks are called without a test, so neither may be empty.
ViewCommandRouter::ViewCommandRouter(QWidget& window, const ViewParts& parts, ViewActions& actions,
                                     InputRouter& input, std::function<void()> acknowledgeLoad,
                                     std::function<void()> afterCommand)
    : window_(window),
      parts_(parts),
      actions_(actions),
      input_(input),
      acknowledgeLoad_(std::move(acknowledgeLoad)),
      afterCommand_(std::move(afterCommand)) {}

// Taken afresh for each query and not cached, so a menu shows the state of the moment it is asked
// for.
ViewCommandState ViewCommandRouter::CommandState() const {
  const CKestraDoc& doc = parts_.doc;
  ViewCommandState s;
  s.viewReady = parts_.loading.ViewReady();
  s.hasFix = parts_.doc.HasFix(false) != 0;
  s.receiverConnected = parts_.doc.Supervisor().ConnectedOnce();
  s.editMode = parts_.document.EditMode();
  s.simulatorOn = doc.SimulatorOn();
  s.vantaConnected = parts_.document.VantaConnected();
  s.directToActive = doc.Leg().directToActive;
  s.airportDiagramShown = parts_.overlays.Diagram() != nullptr;
  auto& layers = parts_.doc.Layers();
  s.airportsShown = layers.IsLayerShown(MapLayerSelection::Layer::kAirport);
  s.vorsShown = layers.IsLayerShown(MapLayerSelection::Layer::kVor);
  s.ndbsShown = layers.IsLayerShown(MapLayerSelection::Layer::kNdb);
  s.fixesShown = layers.IsLayerShown(MapLayerSelection::Layer::kFix);
  s.page = parts_.pages.CurrentPage();
  return s;
}

// Lists the commands OnCommand carries out, so a new case there needs an entry here too. Layer and
// plan commands such as kAirportLayer are absent: UpdateCommand gives their state, but OnCommand
// returns false for them.
bool ViewCommandRouter::HandlesCommand(int command) const {
  switch (command) {
    case cmd::kZoomIn: case cmd::kZoomOut: case cmd::kNextPage: case cmd::kVantaPage: case cmd::kEnter:
    case cmd::kNearestPage: case cmd::kFlightPlanPage:
    case cmd::kTurnLeft: case cmd::kTurnRight: case cmd::kUp: case cmd::kDown: case cmd::kResumeNav:
    case cmd::kEditMode: case cmd::kSimulator: case cmd::kSetAlarm: case cmd::kHelp: case view_cmd::kHelpIndex:
    case cmd::kGoTo:
      return true;
    default:
      return false;
  }
}

// True means that the state in ui has been set here. False leaves ui untouched.
bool ViewCommandRouter::UpdateCommand(int command, CommandUi& ui) {
  switch (command) {
    // Their pages and dialogs are not part of this program yet.
    case cmd::kCreateFix:
      ui.enabled = false;
      return true;
    // The one entry whose text changes as well: in edit mode it carries the find title, otherwise
    // the Go To title.
    case cmd::kGoTo:
      ui.enabled = parts_.loading.ViewReady() && ViewCommandStatus(command, CommandState()).enabled;
      ui.text = LoadString(parts_.document.EditMode() ? strings::kFindTitle : strings::kGotoTitle);
      return true;
    case cmd::kZoomIn: case cmd::kZoomOut: case cmd::kNextPage: case cmd::kVantaPage: case cmd::kResumeNav:
    case cmd::kNearestPage: case cmd::kFlightPlanPage:
    case cmd::kEditMode: case cmd::kSimulator: case cmd::kSetAlarm: case cmd::kAirportLayer: case cmd::kVorLayer:
    case cmd::kNdbLayer: case cmd::kFixLayer: case cmd::kPlanClear: case cmd::kPlanOpen: case cmd::kEnterRoute: {
      CommandStatus status = ViewCommandStatus(command, CommandState());
      ui.enabled = status.enabled;
      ui.checked = status.checked;
      return true;
    }
    default:
      return false;
  }
}

// True means the command was taken, even if a mode kept it from doing anything: kVantaPage in edit
// mode changes no page, yet afterCommand_ runs and the result is true. An unknown command returns
// false from inside the switch and so skips afterCommand_.
bool ViewCommandRouter::OnCommand(int command) {
  // Return on the load report is its OK: the keys are the window's shortcuts, so the report's
  // button never sees the key itself.
  if (command == cmd::kEnter && parts_.loading.ShowingReport()) {
    acknowledgeLoad_();
    return true;
  }
  CKestraDoc& doc = parts_.doc;
  PageController& pages = parts_.pages;
  ViewActions& actions = actions_;
  const bool editMode = parts_.document.EditMode();
  switch (command) {
    case cmd::kZoomIn: pages.ZoomIn(); break;
    case cmd::kZoomOut: pages.ZoomOut(); break;
    case cmd::kNextPage: pages.NextPage(); break;
    case cmd::kVantaPage:
      if (parts_.document.VantaConnected() && !editMode) pages.SetPage(kPageVanta);
      break;
    case cmd::kEnter: actions.ActOnListSelection(); break;
    case cmd::kNearestPage: case cmd::kFlightPlanPage:
      if (!editMode) pages.SetPage(command == cmd::kNearestPage ? kPageNearest : kPageFlightPlan);
      break;
    case cmd::kTurnLeft: case cmd::kTurnRight: case cmd::kUp: case cmd::kDown:
      input_.DirectionKey(command);
      break;
    // An empty key names no new destination. NavigateTo reports failure through its text, and an
    // empty string means success.
    case cmd::kResumeNav:
      if (std::string error = actions.NavigateTo("", "", kNoAltitude); !error.empty()) actions.ShowError(error);
      break;
    case cmd::kEditMode: doc.ToggleEditMode(); break;
    // The toggle comes first, because ReadNavData takes its values from the document and must see
    // the new mode.
    case cmd::kSimulator:
      doc.ToggleSimulator();
      parts_.navData.Update(ReadNavData(doc, parts_.tick.NewFix()), true);
      pages.SetPage(pages.DefaultPage());
      break;
    case cmd::kSetAlarm: {
      AlarmDialog dialog(parts_.alarms, parts_.clock, &window_);
      actions.RunModal(dialog);
      break;
    }
    case cmd::kHelp: case view_cmd::kHelpIndex: actions.OpenHelp(); break;
    case cmd::kGoTo: {
      const ActiveLeg leg = doc.Leg();
      actions.ShowGotoDialog(leg.activeKey, leg.obsCourseMag);
      break;
    }
    default: return false;
  }
  afterCommand_();
  return true;
}

}  // namespace kestra
