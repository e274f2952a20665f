#pragma once
#include <string_view>
#include <vector>

namespace kestra {

// One item of the menu bar: a command, a separator (command 0, empty text) or the start of a
// submenu (command 0, text given; its items follow until the matching end marker).
struct MenuItem {
  enum class Kind { kCommand, kSeparator, kSubmenu, kSubmenuEnd, kRecentFiles };
  Kind kind;
  int command = 0;
  std::string_view text;  // "&" marks the mnemonic, "\t" precedes the key text
  std::string_view key;   // Qt key sequence text, empty for none
};

struct TopMenu {
  std::string_view title;
  std::vector<MenuItem> items;
};

// The menu bar, in order.
const std::vector<TopMenu>& MenuBar();

// Keys that have no menu item; each goes to its command.
struct KeyBinding {
  std::string_view key;
  int command;
};
const std::vector<KeyBinding>& ExtraKeys();

// Tool-bar buttons in order; 0 is a separator.
const std::vector<int>& ToolBarCommands();

// The prompt text of a command ("" for none): the status-bar text, then, after a line break,
// the button's tool tip when there is one.
std::string_view CommandPrompt(int command);

}  // namespace kestra
