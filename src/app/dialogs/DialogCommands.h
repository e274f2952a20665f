#pragma once
#include <functional>
#include <string>

#include "core/SettingsStore.h"
#include "display/common/ColorTable.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandRouter.h"

class QWidget;

namespace kestra {

class CKestraView;
class CPrefsSheet;
class PreferencesCycle;

namespace dialog_cmd {
// The airport information of the active waypoint, else of the airport under the aircraft. No
// menu item carries it; the info box and the go-to dialog open the sheet for their airport.
inline constexpr int kAirportInfo = 32850;
}  // namespace dialog_cmd

// The commands that open the option and data dialogs: "Preferences..." and "Edit User Fix
// Data...", and the airport information sheet. Each dialog runs modally with the display tick
// paused.
class DialogCommands : public CommandTarget {
 public:
  DialogCommands(CKestraDoc& doc, CKestraView& view, SettingsStore& settings, ColorTable& colors);

  // The preferences sheet, start to end: filled, shown, and applied on OK.
  void OnPreferences();

  // Other parts add pages to the preferences sheet here before it is shown (the sheet, and
  // the cycle whose values it edits).
  using PageMaker = std::function<void(CPrefsSheet& sheet, PreferencesCycle& cycle)>;
  void AddPreferencePages(PageMaker maker) { pageMakers_.push_back(std::move(maker)); }

  // The user-fix list, and from it the editor.
  void OnEditUserFixes();

  // The airport information sheet for an airport key ("a.KHPN"); its Runway page's "Goto"
  // starts the approach to the runway end chosen. False when there is no such airport.
  bool ShowAirportInfo(const std::string& key);
  // Where a runway without extension sends the pilot instead: the go-to dialog for the
  // airport with the course given (-1: none). Until one is set, a direct-to with that course.
  using GoToWithCourse = std::function<void(const std::string& key, int obsCourse)>;
  void SetGoToWithCourse(GoToWithCourse goTo) { goToWithCourse_ = std::move(goTo); }

  bool OnCommand(int command) override;
  bool UpdateCommand(int command, CommandUi& ui) override;
  bool HandlesCommand(int command) const override;

 private:
  CKestraDoc& doc_;
  CKestraView& view_;
  SettingsStore& settings_;
  ColorTable& colors_;
  // The airport the sheet of kAirportInfo shows; empty when there is none.
  std::string AirportHere() const;

  std::vector<PageMaker> pageMakers_;
  GoToWithCourse goToWithCourse_;
};

}  // namespace kestra
