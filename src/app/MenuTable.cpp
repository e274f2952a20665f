/*
 * Holds the fixed tables that describe the shell's commands to the user: menus, extra keys,
 * tool-bar order and prompt texts. The tables are joined only by command number, so a menu item,
 * its button and its prompt are found through the same cmd:: constant. Each table is a
 * function-local static, built on the first call and then returned by reference or searched, with
 * no state that changes afterwards. The texts are views of string literals, which live as long as
 * the program, so callers may keep them.
 */
#include "app/MenuTable.h"

#include <algorithm>
#include <utility>

#include "nav/CommandIds.h"

namespace kestra {

namespace {

using K = MenuItem::Kind;

// The text and the key are stored apart and neither is derived from the other: "&Save\tCtrl+S"
// carries the wording to show, while "Ctrl+S" in the third argument is the key sequence itself.
// Leaving the third argument out gives an item with an empty key.
MenuItem Item(int command, std::string_view text, std::string_view key = {}) {
  // The braces fill MenuItem by position (kind, command, text, key). Text and key have the same
  // type, so swapping those two fields in the struct would still compile and exchange them
  // silently.
  return {K::kCommand, command, text, key};
}
MenuItem Separator() { return {K::kSeparator, 0, {}, {}}; }
// Opens a submenu in the flat item list; nothing is nested. Every Submenu needs a SubmenuEnd after
// it, or the items that follow would count as part of the submenu.
MenuItem Submenu(std::string_view text) { return {K::kSubmenu, 0, text, {}}; }
MenuItem SubmenuEnd() { return {K::kSubmenuEnd, 0, {}, {}}; }

}  // namespace

// Menus and items appear in the order written here. "Flight Track" shows the flat form of a
// submenu: the start marker, six command items, then the end marker, after which "Edit User Fix
// Data..." belongs to Options again. The recent-files entry is written out in braces because no
// helper makes that kind; it carries the command number kRecentFile1 and a text of its own.
const std::vector<TopMenu>& MenuBar() {
  static const std::vector<TopMenu> menus = {
      {"&Flightplan",
       {Item(cmd::kPlanClear, "&Clear\tCtrl+C", "Ctrl+C"),
        Item(cmd::kPlanOpen, "&Open...\tCtrl+O", "Ctrl+O"),
        Item(cmd::kPlanSave, "&Save\tCtrl+S", "Ctrl+S"), Item(cmd::kPlanSaveAs, "Save &As..."),
        Separator(), Item(cmd::kEditMode, "&Visual View/Edit"), Item(cmd::kEnterRoute, "Enter..."),
        Item(cmd::kReversePlan, "Reverse"), Separator(),
        {K::kRecentFiles, cmd::kRecentFile1, "Recent File", {}}, Separator(),
        Item(cmd::kExit, "E&xit")}},
      {"&View",
       {Item(cmd::kNextPage, "&Next Page\tP", "P"), Item(cmd::kNearestPage, "Nearest Page\tN", "N"),
        Item(cmd::kFlightPlanPage, "Flight-Plan Page\tF", "F"),
        Item(cmd::kVantaPage, "Vanta Page\tE", "E"), Item(cmd::kFullScreen, "F&ull Screen\tF11", "F11"),
        Separator(),
        Item(cmd::kAirportLayer, "&Airport"), Item(cmd::kVorLayer, "&VOR"),
        Item(cmd::kNdbLayer, "N&DB"), Item(cmd::kFixLayer, "&Fix")}},
      {"&Map",
       {Item(cmd::kZoomIn, "Zoom &In\tZ", "Z"), Item(cmd::kZoomOut, "Zoom &Out\tShift+Z", "Shift+Z")}},
      {"&Options",
       {Item(cmd::kGoTo, "&Go To...\tCtrl+G", "G"), Item(cmd::kResumeNav, "&Resume Nav\tR", "R"),
        Item(cmd::kSimulator, "Simulator"), Item(cmd::kSetAlarm, "Set &Alarm...", "Ctrl+A"),
        Submenu("Flight Track"), Item(cmd::kTrackEnable, "Enable"), Item(cmd::kTrackClear, "Clear"),
        Item(cmd::kTrackOpen, "Open..."), Item(cmd::kTrackSaveAs, "Save As..."),
        Item(cmd::kTrackExport, "Export..."), Item(cmd::kTrackExportFile, "Export a Track File..."), SubmenuEnd(),
        Item(cmd::kEditUserFixes, "Edit User Fix Data..."),
        Item(cmd::kPreferences, "Preferences...")}},
      {"&Help", {Item(cmd::kHelp, "Help..."), Item(cmd::kAbout, "&About Kestra...")}},
  };
  return menus;
}

// Several keys may lead to one command: Return and Enter are different keys in Qt, so both are
// listed for kEnter. In "Shift++" the first plus joins the modifier and the second is the key
// itself.
const std::vector<KeyBinding>& ExtraKeys() {
  static const std::vector<KeyBinding> keys = {
      {"Left", cmd::kTurnLeft},          {"Right", cmd::kTurnRight},
      {"Shift+Left", cmd::kShiftLeft},   {"Shift+Right", cmd::kShiftRight},
      {"Up", cmd::kUp},                  {"Down", cmd::kDown},
      {"Return", cmd::kEnter},           {"Enter", cmd::kEnter},
      {"Q", cmd::kKeyQ},                 {"Shift++", cmd::kKeyQ},
      {"A", cmd::kKeyA},                 {"Shift+-", cmd::kKeyA},
      {"+", cmd::kKeyW},                 {"W", cmd::kKeyW},
      {"S", cmd::kKeyS},                 {"-", cmd::kKeyS},
      {"O", cmd::kKeyO},
  };
  return keys;
}

// The two zeros split the seven buttons into three groups: Go To, the four map layers, and the two
// zoom buttons. ToolBarIcon has a drawing for each of these seven commands; a command added here
// without one there gets a blank picture.
const std::vector<int>& ToolBarCommands() {
  static const std::vector<int> buttons = {cmd::kGoTo,    0,           cmd::kAirportLayer,
                                           cmd::kVorLayer, cmd::kNdbLayer, cmd::kFixLayer,
                                           0,              cmd::kZoomOut, cmd::kZoomIn};
  return buttons;
}

// Looks the command up in a list that need not be complete: kNearestPage, for example, has a menu
// item but no prompt. In kVorLayer's text the part before the line break is for the status bar and
// "Toggle VOR display" is the tool tip; kZoomIn has no line break and so no tip.
std::string_view CommandPrompt(int command) {
  static const std::pair<int, std::string_view> kPrompts[] = {
      {cmd::kAirportLayer, "Show or hide airports from the moving-map\nToggle airport display"},
      {cmd::kVorLayer, "Show or hide VORs from the moving-map\nToggle VOR display"},
      {cmd::kNdbLayer, "Show or hide NDBs from the moving-map\nToggle NDB display"},
      {cmd::kFixLayer, "Show or hide fixes from the moving-map\nToggle Fix display"},
      {cmd::kZoomIn, "Zoom In"},
      {cmd::kZoomOut, "Zoom Out"},
      {cmd::kSimulator, "Enables GPS sim mode. Use arrow keys to turn"},
      {cmd::kTurnLeft, "Turn left"},
      {cmd::kTurnRight, "Turn right"},
      {cmd::kGoTo, "Go to a navaid/airport"},
      {cmd::kTrackEnable, "Enable or disable tracking"},
      {cmd::kTrackExport, "Write the track for other programs (GPX, Google Earth KML)\nExport track"},
      {cmd::kTrackExportFile, "Write a saved track file (.trk) for other programs (GPX, KML)\nExport track file"},
      {cmd::kPreferences, "Select various application settings"},
      {cmd::kEditMode, "Enable or disable the flight-plan edit mode\nToggle edit mode"},
      {cmd::kResumeNav, "Resume flgiht-plan navigation"},
      {cmd::kSetAlarm, "Set/Reset alarms"},
      {cmd::kReversePlan, "Fly reverse flight plan"},
      {cmd::kEnterRoute, "Enter flight route"},
      {cmd::kNextPage, "Switch to the next display page"},
      {cmd::kFullScreen, "Show Kestra on the whole screen, or in its window again\nFull screen"},
      {cmd::kPlanClear, "Clear flight-plan\nClear"},
      {cmd::kPlanOpen, "Open an existing flight-plan\nOpen"},
      {cmd::kPlanSave, "Save the active flight-plan\nSave"},
      {cmd::kPlanSaveAs, "Save the active flight-plan with a new name\nSave As"},
      {cmd::kExit, "Quit the application; prompts to save documents\nExit"},
      {cmd::kHelp, "Opens the help file (assumes a web-browser is installed)"},
  };
  // A plain search from the top, so if a command were listed twice the first text would win.
  for (const auto& [id, text] : kPrompts)
    if (id == command) return text;
  return {};
}

}  // namespace kestra
