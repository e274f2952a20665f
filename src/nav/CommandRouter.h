#pragma once
#include <string>
#include <vector>

namespace kestra {

// What a menu item or button shows for a command.
struct CommandUi {
  bool enabled = true;
  bool checked = false;
  std::string text;  // a new item text; empty keeps the item's own
};

// One receiver of commands: the view, the document, the main frame or the application.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // Carries out the command; false when this target does not handle it.
  virtual bool OnCommand(int command) = 0;
  // Fills the command's state; false when this target does not decide it.
  virtual bool UpdateCommand(int command, CommandUi& ui) {
    (void)command;
    (void)ui;
    return false;
  }
  // True when OnCommand would handle the command.
  virtual bool HandlesCommand(int command) const = 0;
};

// Passes a command along the targets in order (view, document, frame, application) until one
// handles it. A command that no target handles shows disabled.
class CommandRouter {
 public:
  void Append(CommandTarget* target) { targets_.push_back(target); }
  void Remove(CommandTarget* target);
  bool Execute(int command);
  CommandUi Update(int command) const;
  // True when some target carries the command out, whatever its state now.
  bool Handles(int command) const;

 private:
  std::vector<CommandTarget*> targets_;
};

}  // namespace kestra
