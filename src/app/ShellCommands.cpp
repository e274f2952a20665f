/*
 * Answers the about, exit and full-screen commands on behalf of the main window. Every method
 * returns false for a command that is not its own. The window is held by reference and must
 * outlive this object.
 */
#include "app/ShellCommands.h"

#include <QMainWindow>
#include <QMessageBox>

#include "app/WindowPlacement.h"
#include "nav/CommandIds.h"

namespace kestra {

// Tells whether a command belongs here without running it. The list must match the cases in
// OnCommand.
bool ShellCommands::HandlesCommand(int command) const {
  return command == cmd::kAbout || command == cmd::kExit || command == cmd::kFullScreen;
}

bool ShellCommands::UpdateCommand(int command, CommandUi& ui) {
  // Only full screen has a state to show, so the other two commands report false here although
  // OnCommand runs them.
  if (command != cmd::kFullScreen) return false;
  ui.checked = frame_.isFullScreen();
  return true;
}

bool ShellCommands::OnCommand(int command) {
  switch (command) {
    case cmd::kAbout:
      // The box is modal: this call returns only after the user has closed it.
      QMessageBox::about(&frame_, "About Kestra",
                         "Kestra Pro\nMoving-map GPS navigator for pilots of light aircraft.\n\n"
                         "Not for primary navigation: always carry current charts.");
      return true;
    case cmd::kExit:
      // Closing the window, rather than ending the event loop, sends it a close event that it can
      // refuse. The command counts as handled either way.
      frame_.close();
      return true;
    case cmd::kFullScreen:
      ToggleFullScreen(frame_);
      return true;
    default:
      return false;
  }
}

}  // namespace kestra
