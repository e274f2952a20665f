/*
 * Offers a command to the targets in list order and stops at the first that takes it; Execute
 * first asks Update for the command's state.
 */
#include "nav/CommandRouter.h"

#include <algorithm>

namespace kestra {

void CommandRouter::Remove(CommandTarget* target) {
  targets_.erase(std::remove(targets_.begin(), targets_.end(), target), targets_.end());
}

bool CommandRouter::Execute(int command) {
  // A disabled command goes no further, even when a target could handle it.
  if (!Update(command).enabled) return false;
  for (CommandTarget* target : targets_)
    if (target->OnCommand(command)) return true;
  return false;
}

CommandUi CommandRouter::Update(int command) const {
  CommandUi ui;
  for (CommandTarget* target : targets_)
    if (target->UpdateCommand(command, ui)) return ui;
  // No target decided the state, so having a handler enables it.
  ui.enabled = Handles(command);
  return ui;
}

bool CommandRouter::Handles(int command) const {
  return std::any_of(targets_.begin(), targets_.end(), [command](CommandTarget* t) { return t->HandlesCommand(command); });
}

}  // namespace kestra
