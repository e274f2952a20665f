#pragma once

namespace kestra {

// Command ids the view handles; the numbers are those of the menus and accelerators.
namespace command {
inline constexpr int kCloseWindow = 1;
inline constexpr int kToggleAirports = 1007;
inline constexpr int kToggleVors = 1009;
inline constexpr int kToggleNdbs = 1010;
inline constexpr int kToggleFixes = 1011;
inline constexpr int kLoadOk = 12345;
inline constexpr int kMessageLabel = 12346;
inline constexpr int kHintLabel = 12347;
inline constexpr int kLoadStatusFile = 12349;
inline constexpr int kZoomIn = 32772;
inline constexpr int kZoomOut = 32773;
inline constexpr int kToggleSimulator = 32776;
inline constexpr int kArrowLeft = 32777;
inline constexpr int kArrowRight = 32778;
inline constexpr int kGoTo = 32780;
inline constexpr int kStartUp = 32787;
inline constexpr int kToggleEditMode = 32790;
inline constexpr int kResumeNavigation = 32791;
inline constexpr int kArrowUp = 32795;
inline constexpr int kArrowDown = 32796;
inline constexpr int kAlarms = 32798;
inline constexpr int kRouteEntry = 32800;
inline constexpr int kNearestPage = 32801;
inline constexpr int kCopy = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kDocumentCommand = 32808;
inline constexpr int kCreateFix = 32812;
inline constexpr int kNextPage = 32813;
inline constexpr int kAction = 32814;
inline constexpr int kFlightPlanPage = 32818;
inline constexpr int kVantaPage = 32820;
inline constexpr int kHelp = 57668;
inline constexpr int kHelpIndex = 57670;
}  // namespace command

// What the enabled and checked states of the view's commands depend on.
struct ViewCommandState {
  bool viewReady = false;
  bool hasFix = false;
  bool receiverConnected = false;
  bool editMode = false;
  bool simulatorOn = false;
  bool vantaConnected = false;  // module loaded and "GyroConn" set
  bool directToActive = false;  // a direct-to or an approach is flown
  bool airportDiagramShown = false;
  bool airportsShown = false, vorsShown = false, ndbsShown = false, fixesShown = false;
  int page = -1;
};

struct CommandStatus {
  bool enabled = true;
  bool checked = false;
  friend bool operator==(const CommandStatus&, const CommandStatus&) = default;
};

// The state of a view command in the menus and on the tool bar. Commands without a rule
// are always enabled.
CommandStatus ViewCommandStatus(int id, const ViewCommandState& s);

}  // namespace kestra
