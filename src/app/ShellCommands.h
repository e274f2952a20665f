#pragma once
#include "nav/CommandRouter.h"

class QMainWindow;

namespace kestra {

// The commands the application answers itself: the about box, full screen and exit.
class ShellCommands : public CommandTarget {
 public:
  explicit ShellCommands(QMainWindow& frame) : frame_(frame) {}
  bool OnCommand(int command) override;
  bool UpdateCommand(int command, CommandUi& ui) override;
  bool HandlesCommand(int command) const override;

 private:
  QMainWindow& frame_;
};

}  // namespace kestra
