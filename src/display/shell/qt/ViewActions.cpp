/*
 * Carries out commands that reach past a single page, joining the document, the overlays, the page
 * switcher and the display tick. Direct-to requests from the go-to dialog and from a list page
 * meet in NavigateTo, which hands back an error text instead of showing it, and the callers pass
 * that text to ShowError. A runway picked in the diagram tries for an approach first and falls
 * back to the go-to dialog. Changes that show on the screen end in a window update, so the
 * painting itself happens later.
 */
#include "display/shell/qt/ViewActions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <optional>

#include "core/DataFolders.h"
#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"
#include "display/dialogs/altitude/AltitudeAdjust.h"
#include "display/dialogs/altitude/qt/AltitudeDialog.h"
#include "display/dialogs/goto/qt/GotoDialog.h"
#include "display/navdata/NavDataFeed.h"
#include "nav/CKestraDoc.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/airspace/AirspaceLayer.h"
#include "platform/Folders.h"

namespace kestra {

// The window and the screen are kept by reference and must outlive this object. The callback is
// called without a check, so it must not be empty.
ViewActions::ViewActions(QWidget& window, const ViewParts& parts, PageScreen& screen,
                         std::function<void()> commandStatesChanged)
    : window_(window), parts_(parts), screen_(screen), commandStatesChanged_(std::move(commandStatesChanged)) {}

std::string ViewActions::NavigateTo(const std::string& key, const std::string& obsText, int altitude) {
  CKestraDoc& doc = parts_.doc;
  // Edit mode only moves the map: the place is revealed and the tick given the new position, but
  // no leg is started. An empty key does nothing here, while outside edit mode it goes on to
  // DirectTo.
  if (doc.EditMode()) {
    if (key.empty()) return {};
    const NavRecord* record = doc.LookupRecord(key);
    if (!record) return LoadString(strings::kNotFound);
    doc.RevealRecord(*record);
    parts_.tick.SetPosition(doc.CurrentPosition());
    window_.update();
    return {};
  }
  // Comes before DirectTo, as it also drops the approach runway chosen in the diagram; both are
  // gone even if DirectTo then returns an error.
  CloseAirportDiagram();
  return doc.DirectTo(key, obsText, altitude);
}

void ViewActions::ShowGotoDialog(const std::string& startKey, double obsCourse) {
  // Held until the function returns, so the tick is also paused while the dialog's result is acted
  // on.
  TickPause pause(parts_.tick);
  CKestraDoc& doc = parts_.doc;
  GotoForm form(doc);
  std::string key = startKey;
  int altitude = doc.Leg().vnavTargetAlt;
  Page* list = parts_.registry.OpenPage();
  // Remembered before the dialog runs, so that success can leave the flight plan or nearest page;
  // other list pages stay open.
  const int listPage = list ? parts_.pages.CurrentPage() : -1;
  if (list) {
    // The picked row of a list page is what the pilot means.
    key = list->Selection(altitude);
    // A list page without a usable selection opens no dialog, even if the caller gave a key.
    if (key.empty()) return;
  }
  form.Prepare(key, obsCourse, altitude, doc.EditMode());
  GotoDialog::Services services;
  services.findByName = hooks_.findByName;
  services.showError = [this](const std::string& text) { ShowError(text); };
  GotoDialog dialog(form, services, &window_);
  const int result = dialog.exec();
  if (result == QDialog::Accepted) {
    if (std::string error = NavigateTo(form.key, form.radialText, form.AltitudeFt()); !error.empty()) {
      ShowError(error);
    } else if (listPage == kPageFlightPlan || listPage == kPageNearest) {
      parts_.pages.SetPage(listPage);  // the list page toggles back to the page before it
    }
  } else if (result == GotoDialog::kInfoResult) {
    ShowAirportInfo("a." + form.identText);
  } else if (result == GotoDialog::kDmeResult) {
    // An empty key skips the lookup and ends in the same "not found" message as an unknown one.
    const NavRecord* record = form.key.empty() ? nullptr : doc.LookupRecord(form.key);
    if (!record) ShowError(LoadString(strings::kNotFound));
    else parts_.overlays.AddDme(record->GetKey(false));
  }
  // Reached after a cancelled dialog too, but not after the early return above.
  commandStatesChanged_();
  window_.update();
}

void ViewActions::ActOnListSelection() {
  Page* list = parts_.registry.OpenPage();
  if (!list) return;
  // Enter in a panel's own control (the runway length) ends the typing; it does not fly.
  if (QWidget* focused = QApplication::focusWidget(); focused && focused != &window_ && window_.isAncestorOf(focused)) {
    window_.setFocus();
    return;
  }
  int extra = kNoAltitude;
  const std::string key = list->Selection(extra);
  // The page switcher gets NavigateTo as a callback, so a direct-to started from a list follows
  // the same path, edit mode included, as one from the dialog.
  std::string error = parts_.pages.ActOnSelection(
      key, extra, [this](const std::string& k, const std::string& obs, int altitude) { return NavigateTo(k, obs, altitude); });
  if (!error.empty()) ShowError(error);
}

void ViewActions::ShowAltitudeDialog() {
  CKestraDoc& doc = parts_.doc;
  NavDataFields& navData = parts_.navData;
  const int shown = doc.Altitude();
  if (shown == kNoAltitude) return;
  const bool metres = doc.Options().altUnit == 1;
  const int correction = doc.AltitudeCorrection();
  // The altitude before any correction: 5200 shown with a correction of 200 gives 5000. The new
  // correction is worked out from this base as well as from the shown value, so that corrections
  // need not pile up.
  const int uncorrected = correction == kNoAltCorrection ? shown : shown - correction;
  AltitudeDialog dialog(AltitudeShown(shown, metres), metres, navData.AltPromptEnabled(), navData.AltPromptMinutes(),
                        &window_);
  // Cancelling leaves both the prompt settings and the correction as they were.
  if (RunModal(dialog) != QDialog::Accepted) return;
  navData.SetAltPrompt(dialog.AdjustEnabled(), dialog.Minutes(), parts_.clock.Now());
  doc.SetAltitudeCorrection(
      AltitudeCorrectionFor(dialog.Altitude(), metres, uncorrected, shown, dialog.AdjustEnabled()));
  // Read again after the correction is stored, so that the fields take in the new altitude at
  // once.
  navData.Update(ReadNavData(doc, parts_.tick.NewFix()), false);
  window_.update();
}

void ViewActions::ShowAirspaceInfo(const std::string& text) {
  // A modal box would block here until somebody clicked it.
  if (quiet_) {
    std::fprintf(stderr, "%s: %s\n", kAirspaceInfoTitle, text.c_str());
    return;
  }
  QMessageBox box(QMessageBox::Information, kAirspaceInfoTitle, FromEngine(text), QMessageBox::Ok, &window_);
  RunModal(box);
}

void ViewActions::ShowAirportInfo(const std::string& airportKey) {
  // Without a hook set the request is silently dropped; calling an empty std::function would
  // throw.
  if (hooks_.airportInfo) hooks_.airportInfo(airportKey);
}

void ViewActions::OpenAirportDiagram(const std::string& airportKey) {
  if (parts_.overlays.OpenDiagram(airportKey, screen_.DiagramLeft(), screen_.DiagramBottom()))
    window_.update();
}

void ViewActions::CloseAirportDiagram() {
  if (parts_.overlays.CloseDiagram()) window_.update();
  // Done even when no diagram was open.
  parts_.doc.Approach().DropRunway();  // the runway chosen in it goes with it
}

void ViewActions::SelectDiagramRunway(const std::string& airport, const std::string& end) {
  CKestraDoc& doc = parts_.doc;
  doc.ShowAirportLayer();
  // Success needs nothing more than the repaint at the end; the rest of the block finds a course
  // for the go-to dialog.
  if (!doc.SelectApproachRunway(airport, end, true)) {
    // No extension for this end (the approach guide has said so): the airport itself, with
    // the runway's heading as the course.
    double course = kNoAngle;
    NavDatabase* database = doc.Database();
    const NavRecord* record = doc.LookupRecord(airport);
    // The type bit must be tested before the cast below, since the lookup can return other kinds
    // of record.
    if (database && record && (record->GetType() & kTypeAirportBit) != 0) {
      auto details = database->FindAirportDetails(static_cast<const AirportRecord*>(record)->airportId, false);
      const RunwayRecord* runway = details ? details->FindRunway(end) : nullptr;
      if (runway) course = runway->EndHeading(runway->highEndIdent == end);
    }
    int number = 0;
    // Without a runway record the number in the name serves: "27L" reads as 27 and gives 270, "09"
    // gives 90. A name that does not start with a number leaves kNoAngle, and the dialog opens
    // without a course.
    if (course == kNoAngle && std::sscanf(end.c_str(), "%d", &number) == 1 && number >= 0 && number <= 36)
      course = number * 10;
    ShowGotoDialog(airport, course);
  }
  window_.update();
}

void ViewActions::OpenHelp() {
  std::optional<std::string> path = HelpFilePath();
  if (!path) {
    ShowError(FormatString(strings::kHelpMissing, kHelpFileName));
    return;
  }
  // Without a browser (or a desktop that can open .htm files) the pilot still learns where the
  // page is.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path->c_str()))))
    ShowError(FormatString(strings::kHelpNoBrowser, *path));
}

void ViewActions::OpenLoadStatusFile() {
  // Without a text viewer the pilot learns where the file is, as with the help page.
  const std::string path = DataFolder(true) + "kestra load status.txt";
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str()))))
    ShowError(FormatString(strings::kLoadReportNoViewer, path));
}

void ViewActions::ShowError(const std::string& text) {
  if (quiet_) {
    std::fprintf(stderr, "%s: %s\n", LoadString(strings::kError).c_str(), text.c_str());
    return;
  }
  QMessageBox box(QMessageBox::Critical, FromEngine(LoadString(strings::kError)), FromEngine(text), QMessageBox::Ok,
                  &window_);
  // Errors can also come up outside a paused dialog, so the box takes its own pause.
  TickPause pause(parts_.tick);
  box.exec();
}

int ViewActions::RunModal(QDialog& dialog) {
  // Ends as soon as the dialog closes, so callers handle the result with this pause released,
  // unlike in ShowGotoDialog.
  TickPause pause(parts_.tick);
  return dialog.exec();
}

}  // namespace kestra
