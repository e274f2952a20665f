/*
 * Works out whether a view command is enabled and checked from its id and a snapshot of the view's
 * state. It keeps nothing between calls, so the answer is only as fresh as the snapshot the caller
 * passes in.
 */
#include "display/shell/ViewCommands.h"

#include "display/common/DisplayPage.h"
#include "nav/CommandIds.h"

namespace kestra {

CommandStatus ViewCommandStatus(int id, const ViewCommandState& s) {
  using namespace cmd;
  bool fixNoEdit = s.hasFix && !s.editMode;
  bool readyFix = s.viewReady && s.hasFix;
  switch (id) {
    case kZoomIn:
    case kZoomOut:
      return {readyFix, false};
    case kNextPage:
      // A connected receiver is enough here even without a fix, unlike the named pages below,
      // which need the fix itself.
      return {(s.hasFix || s.receiverConnected) && !s.editMode, false};
    case kNearestPage:
      return {fixNoEdit, s.page == kPageNearest};
    case kFlightPlanPage:
      return {fixNoEdit, s.page == kPageFlightPlan};
    case kVantaPage:
      return {s.vantaConnected && fixNoEdit, s.page == kPageVanta};
    case kGoTo:
      return {s.hasFix, false};
    case kResumeNav:
      return {s.directToActive || s.airportDiagramShown, false};
    case kEditMode:
      return {s.viewReady, s.editMode};
    case kSimulator:
      return {s.viewReady && !s.editMode, s.simulatorOn};
    case kSetAlarm:
      return {fixNoEdit, false};
    case kAirportLayer:
      return {readyFix, s.airportsShown};
    case kFixLayer:
      return {readyFix, s.fixesShown};
    case kNdbLayer:
      return {readyFix, s.ndbsShown};
    case kVorLayer:
      return {readyFix, s.vorsShown};
    case kPlanClear:
    case kPlanOpen:
    case kEditUserFixes:
    case kEnterRoute:
      return {s.viewReady, false};
    default:
      // An id without a case comes out enabled and unchecked, so a new command that depends on a
      // fix needs its own case.
      return {true, false};
  }
}

}  // namespace kestra
