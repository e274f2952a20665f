/*
 * Runs the preferences, user fix and airport dialogs for their menu commands and carries the
 * results into the document and the view. Each handler builds its data object and dialog on the
 * stack, fits the dialog to the screen, runs it through the view and then acts on the outcome.
 * UpdateCommand() decides whether a command is enabled and OnCommand() executes it; both use
 * AirportHere() to find the airport that the information command refers to.
 */
#include "app/dialogs/DialogCommands.h"

#include <cstdio>

#include "app/dialogs/AirportInfo.h"
#include "app/dialogs/CAirportSheet.h"
#include "app/dialogs/CPrefAux.h"
#include "app/dialogs/CPrefsSheet.h"
#include "app/dialogs/PreferencePages.h"
#include "app/dialogs/PreferencesCycle.h"
#include "display/common/qt/TouchLayout.h"
#include "app/dialogs/TrafficPrefPage.h"
#include "app/dialogs/UserFixDialogs.h"
#include "display/shell/qt/CKestraView.h"
#include "display/common/DisplayFonts.h"
#include "display/shell/ViewOptions.h"
#include "nav/IdentifierChoices.h"
#include "nav/NearestRecord.h"
#include "navdb/NavDatabase.h"
#include "nav/CommandIds.h"

namespace kestra {

namespace {

// The view as the preferences see it.
class ViewPreferences : public PreferenceView {
 public:
  ViewPreferences(CKestraView& view, SettingsStore& settings) : view_(view), settings_(settings) {}
  int DefaultPage() const override { return view_.Pages().DefaultPage(); }
  int DefaultRange() const override { return view_.Pages().UserRange(); }
  void SetDefaultPageAndRange(int page, int rangeNm) override { view_.Pages().SetDefaultPageAndRange(page, rangeNm); }
  void ReadOptions() override {
    // The options are stored first, because the next line reads showHints back from them.
    view_.Pages().SetOptions(ViewOptions::Read(settings_));
    view_.Hints().SetEnabled(view_.Pages().Options().showHints);
    view_.update();
  }
  void RebuildMap() override { view_.Map().Invalidate(true); }
  void RebuildColours() override { view_.ApplyColours(); }
  void RebuildFonts() override { view_.ReloadFonts(); }

 private:
  CKestraView& view_;
  SettingsStore& settings_;
};

}  // namespace

DialogCommands::DialogCommands(CKestraDoc& doc, CKestraView& view, SettingsStore& settings, ColorTable& colors)
    : doc_(doc), view_(view), settings_(settings), colors_(colors) {}

void DialogCommands::OnPreferences() {
  // The order of these three objects matters. The cycle is given viewSide, and a callback of the
  // sheet's advanced page refers to the cycle, so each must outlive the one declared after it.
  ViewPreferences viewSide(view_, settings_);
  PreferencesCycle cycle(doc_, settings_, colors_, viewSide);
  CPrefsSheet sheet(cycle.Initial(), view_.window());
  sheet.AddPage(kPrefPort, "Pref1", new CGPSDialog);
  sheet.AddPage(kPrefSwitches, "Prefs2", new CSwitchesPrefDialog);
  sheet.AddPage(kPrefAdvanced, "Prefs3",
                new CAdvancedPrefDialog(
                    cycle.SchemeEntries(), cycle.DatabaseNames(),
                    [&cycle](const std::string& text) { return cycle.StartPositionOf(text); },
                    [this](const std::string& typed) { return IdentifierChoices(typed, doc_); }));
  sheet.AddPage(kPrefMap, "Map", new CMapDialog);
  sheet.AddPage(kPrefPages, "Pages", new CViewPagesDialog);
  sheet.AddPage(kPrefPlugIn, "Plug-In", new CPrefAux);
  sheet.AddPage(kPrefTraffic, "Traffic", new TrafficPrefPage);
  // Registered makers can add pages in any order, since AddPage() places each by its index.
  for (const PageMaker& maker : pageMakers_) maker(sheet, cycle);
  // Comes after all pages are added: ShowPage() falls back to the first tab when the wanted index
  // is not there yet.
  sheet.ShowPage(PreferencesCycle::OpeningPage(doc_.AttitudeModuleLoaded()));
  touch::FitToScreen(&sheet);
  // Any other ending drops the edits, as nothing has been applied up to here.
  if (view_.RunModal(sheet) != QDialog::Accepted) return;
  cycle.Apply(sheet.Values(), sheet.ActivePage());
  view_.update();
}

void DialogCommands::OnEditUserFixes() {
  // The form is declared before the dialog that works on it, so it is destroyed after it. The
  // result of the dialog is not looked at, and the view is repainted either way.
  UserFixListForm form(doc_);
  CUserFixListDialog dialog(form, view_.window());
  touch::FitToScreen(&dialog);
  view_.RunModal(dialog);
  view_.update();
}

// Returns false only when the key yields no usable record. Cancelling the sheet, or closing it
// without a runway end, still counts as shown.
bool DialogCommands::ShowAirportInfo(const std::string& key) {
  AirportInfo info(doc_, key);
  if (!info.Valid()) return false;
  const FontSettings fonts = FontSettings::Read(settings_);
  CAirportSheet sheet(info, QString::fromStdString(fonts.face),
                      DisplayFonts::CellHeight(view_.logicalDpiY(), fonts.BasePoints(), 1.0), view_.window());
  touch::FitToScreen(&sheet);
  if (view_.RunModal(sheet) != QDialog::Accepted || sheet.ChosenRunwayEnd().empty()) return true;
  int obsCourse = -1;
  // A true result means that the approach has been selected and no course is needed. On false,
  // obsCourse holds the course to use, or -1 for none.
  if (!info.StartApproach(sheet.ChosenRunwayEnd(), obsCourse)) {
    if (goToWithCourse_) {
      // The callback, when set, replaces the direct navigation below and gets the course as a
      // number, including -1.
      goToWithCourse_(key, obsCourse);
    } else {
      // NavigateTo() takes the course as text: 160 becomes "160", and -1 becomes an empty string.
      const std::string course = obsCourse >= 0 ? std::to_string(obsCourse) : std::string();
      if (std::string error = view_.NavigateTo(key, course, kNoAltitude); !error.empty()) view_.ShowError(error);
    }
  }
  view_.update();
  return true;
}

// The active leg's airport wins over the nearest one. The result is empty when neither can be
// found, for instance without a database or a valid position.
std::string DialogCommands::AirportHere() const {
  const std::string active = doc_.Leg().activeKey;
  // Searching backwards from position 0 tests the start of the key alone, so "a.KHPN" matches and
  // an "a." further along does not.
  if (active.rfind("a.", 0) == 0) return active;
  NavDatabase* database = doc_.Database();
  const GeoPoint here = doc_.CurrentPosition();
  if (!database || !here.IsValid()) return {};
  std::unique_ptr<NavRecord> nearest = FindNearestRecord(*database, here, false);
  return nearest ? nearest->GetKey() : std::string();
}

// Names the same commands as the switches in UpdateCommand() and OnCommand(); a new command has to
// be added in all three.
bool DialogCommands::HandlesCommand(int command) const {
  return command == cmd::kPreferences || command == cmd::kEditUserFixes || command == dialog_cmd::kAirportInfo;
}

// The return value says whether the command belongs here, not whether it is enabled; that goes
// into ui.enabled.
bool DialogCommands::UpdateCommand(int command, CommandUi& ui) {
  switch (command) {
    case cmd::kPreferences: ui.enabled = true; return true;
    // The pilot's fixes are read with the databases.
    case cmd::kEditUserFixes: ui.enabled = view_.Loading().ViewReady(); return true;
    // Readiness is tested first, so the possible search for the nearest airport is skipped while
    // the view is still loading.
    case dialog_cmd::kAirportInfo: ui.enabled = view_.Loading().ViewReady() && !AirportHere().empty(); return true;
    default: return false;
  }
}

bool DialogCommands::OnCommand(int command) {
  switch (command) {
    case cmd::kPreferences: OnPreferences(); return true;
    case cmd::kEditUserFixes: OnEditUserFixes(); return true;
    // The result is ignored: the command counts as handled even when no sheet came up.
    case dialog_cmd::kAirportInfo: ShowAirportInfo(AirportHere()); return true;
    default: return false;
  }
}

}  // namespace kestra
