/*
 * Works out from a snapshot of the view's state whether a command is enabled and whether it is
 * checked. The function stores nothing, so its answer is only as fresh as the ViewCommandState
 * passed in. Two conditions shared by several commands are computed first, then one switch picks
 * the result.
 */
#include "display/model/ViewCommands.h"

#include "display/model/DisplayPage.h"

namespace kestra {

CommandStatus ViewCommandStatus(int id, const ViewCommandState& s) {
  using namespace command;
  bool fixNoEdit = s.hasFix && !s.editMode;
  bool readyFix = s.viewReady && s.hasFix;
  switch (id) {
    case kZoomIn:
    case kZoomOut:
      return {readyFix, false};
    case kNextPage:
      // A connected receiver is enough here, so paging works before the first fix; edit mode still
      // blocks it.
      return {(s.hasFix || s.receiverConnected) && !s.editMode, false};
    case kNearestPage:
      // The check mark depends on the page alone and stays on while edit mode disables the
      // command.
      return {fixNoEdit, s.page == kPageNearest};
    case kFlightPlanPage:
      return {fixNoEdit, s.page == kPageFlightPlan};
    case kVantaPage:
      return {s.vantaConnected && fixNoEdit, s.page == kPageVanta};
    case kGoTo:
      return {s.hasFix, false};
    case kResumeNavigation:
      return {s.directToActive || s.airportDiagramShown, false};
    case kToggleEditMode:
      return {s.viewReady, s.editMode};
    case kToggleSimulator:
      return {s.viewReady && !s.editMode, s.simulatorOn};
    case kAlarms:
      return {fixNoEdit, false};
    case kToggleAirports:
      return {readyFix, s.airportsShown};
    case kToggleFixes:
      return {readyFix, s.fixesShown};
    case kToggleNdbs:
      return {readyFix, s.ndbsShown};
    case kToggleVors:
      return {readyFix, s.vorsShown};
    case kCopy:
    case kOpen:
    case kDocumentCommand:
    case kRouteEntry:
      return {s.viewReady, false};
    default:
      return {true, false};
  }
}

}  // namespace kestra
