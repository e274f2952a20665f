#include "app/ShellCommands.h"

#include <QMainWindow>
#include <QMessageBox>

#include "nav/CommandIds.h"

namespace kestra {

bool ShellCommands::HandlesCommand(int command) const {
  return command == cmd::kAbout || command == cmd::kExit;
}

bool ShellCommands::OnCommand(int command) {
  switch (command) {
    case cmd::kAbout:
      QMessageBox::about(&frame_, "About Kestra",
                         "Kestra Pro\nMoving-map GPS navigator for pilots of light aircraft.\n\n"
                         "Not for primary navigation: always carry current charts.");
      return true;
    case cmd::kExit:
      frame_.close();
      return true;
    default:
      return false;
  }
}

}  // namespace kestra
