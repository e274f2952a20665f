#pragma once

namespace kestra {

// The view's own command ids besides those of the menus (nav/CommandIds.h): its child
// controls and its start-up step.
namespace view_cmd {
inline constexpr int kCloseWindow = 1;
inline constexpr int kLoadOk = 12345;
inline constexpr int kMessageLabel = 12346;
inline constexpr int kHintLabel = 12347;
inline constexpr int kLoadStatusFile = 12349;
inline constexpr int kStartUp = 32787;
inline constexpr int kHelpIndex = 57670;
}  // namespace view_cmd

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
