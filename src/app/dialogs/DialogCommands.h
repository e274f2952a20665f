#pragma once
#include <functional>
#include <string>

#include "core/SettingsStore.h"
#include "display/model/ColorTable.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandRouter.h"

class QWidget;

namespace kestra {

class CKestraView;
class CPrefsSheet;
class PreferencesCycle;

// The commands that open the option and data dialogs: "Preferences..." and "Edit User Fix
// Data...". Each dialog runs modally with the display tick paused.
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

  bool OnCommand(int command) override;
  bool UpdateCommand(int command, CommandUi& ui) override;
  bool HandlesCommand(int command) const override;

 private:
  CKestraDoc& doc_;
  CKestraView& view_;
  SettingsStore& settings_;
  ColorTable& colors_;
  std::vector<PageMaker> pageMakers_;
};

}  // namespace kestra
