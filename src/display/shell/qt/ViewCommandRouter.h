#pragma once
#include <functional>

#include "display/shell/ViewCommands.h"
#include "display/shell/qt/InputRouter.h"
#include "display/shell/qt/ViewActions.h"
#include "display/shell/qt/ViewParts.h"
#include "nav/CommandRouter.h"

class QWidget;

namespace kestra {

class CKestraDoc;

// The display's commands, first in the program's routing: zoom, the pages, the direction
// keys, resume, edit mode, the simulator, the alarms, help and Go To, with their enabled and
// checked states in the menus and on the tool bar.
class ViewCommandRouter : public CommandTarget {
 public:
  // `acknowledgeLoad` is the load report's "OK" (Return while it is shown); `afterCommand`
  // runs after each command carried out here.
  ViewCommandRouter(QWidget& window, const ViewParts& parts, ViewActions& actions, InputRouter& input,
                    std::function<void()> acknowledgeLoad, std::function<void()> afterCommand);

  bool OnCommand(int command) override;
  bool UpdateCommand(int command, CommandUi& ui) override;
  bool HandlesCommand(int command) const override;

 private:
  ViewCommandState CommandState() const;

  QWidget& window_;
  ViewParts parts_;
  ViewActions& actions_;
  InputRouter& input_;
  std::function<void()> acknowledgeLoad_;
  std::function<void()> afterCommand_;
};

}  // namespace kestra
