#include "app/DocumentFileCommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <mutex>

#include "app/EnterPlanDialog.h"
#include "core/StringTable.h"
#include "display/view/CKestraView.h"
#include "display/view/QtDisplay.h"
#include "nav/CommandIds.h"
#include "nav/PlanFile.h"
#include "nav/RouteExpander.h"
#include "nav/RouteText.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/NavDatabase.h"
#include "platform/AtomicFile.h"

namespace kestra {

const char* const DocumentFileCommands::kPlanFilter = "Kestra Files (*.fp);;FliteStar Files (*.txt);;All Files (*)";
const char* const DocumentFileCommands::kTrackFilter = "Track Files (*.trk);;All Files (*)";

namespace {

std::string LocalPath(const QString& path) { return path.toLocal8Bit().toStdString(); }

}  // namespace

DocumentFileCommands::DocumentFileCommands(CKestraDoc& doc, CKestraView& view, QMainWindow& frame,
                                           RecentFileList& recentFiles, TrackRecorder& track, SettingsStore& settings)
    : doc_(doc), view_(view), frame_(frame), recentFiles_(recentFiles), track_(track), settings_(settings) {}

bool DocumentFileCommands::HandlesCommand(int command) const {
  switch (command) {
    case cmd::kPlanOpen: case cmd::kPlanSave: case cmd::kPlanSaveAs: case cmd::kEnterRoute:
    case cmd::kTrackEnable: case cmd::kTrackClear: case cmd::kTrackOpen: case cmd::kTrackSaveAs:
      return true;
    default:
      return false;
  }
}

bool DocumentFileCommands::PlanHasEntries() const {
  std::lock_guard lock(doc_.Plans().planLock);
  return doc_.Plans().plan && doc_.Plans().plan->Count() > 0;
}

bool DocumentFileCommands::UpdateCommand(int command, CommandUi& ui) {
  switch (command) {
    case cmd::kPlanSave: case cmd::kPlanSaveAs: ui.enabled = PlanHasEntries(); return true;
    case cmd::kTrackEnable: ui.checked = doc_.Options().tracking; return true;
    case cmd::kTrackSaveAs: {
      std::lock_guard lock(track_.Lock());
      ui.enabled = track_.HasTrack();
      return true;
    }
    default: return false;
  }
}

void DocumentFileCommands::ShowError(const std::string& text) { view_.ShowError(text); }

std::string DocumentFileCommands::OpenPlanFile(const std::string& path) {
  // A file that is not there is told as such, not as a format error.
  if (!QFileInfo(QString::fromLocal8Bit(path.c_str())).isReadable()) return "Cannot open " + path;
  doc_.ClearPlan();
  auto lookup = [this](std::string_view key) { return doc_.LookupRecord(key); };
  auto load = [this](const std::string& text) {
    std::lock_guard lock(doc_.Plans().planLock);
    return SetRouteText(doc_.Plans().plan, text, false, true, doc_.Options().autoSequence,
                        doc_.Database() != nullptr, doc_, doc_.SystemFixes());
  };
  std::string error = PlanFile::Read(path, lookup, load);
  if (!error.empty()) return error;
  doc_.ClearNavigation(true);
  planPath_ = path;
  recentFiles_.Add(path);
  SetTitleFromPath();
  view_.update();
  return {};
}

bool DocumentFileCommands::OpenPlanFileShowingErrors(const std::string& path) {
  std::string error = OpenPlanFile(path);
  if (error.empty()) return true;
  ShowError(error);
  return false;
}

std::string DocumentFileCommands::SavePlanFile(const std::string& path) {
  std::string text;
  {
    std::lock_guard lock(doc_.Plans().planLock);
    if (!doc_.Plans().plan) return "No flight-plan to save";
    auto fixPosition = [this](const std::string& key) -> std::optional<GeoPoint> {
      if (const FixRecord* fix = doc_.UserFixList().Find(key)) return fix->position;
      if (const NavRecord* fix = doc_.SystemFixes().Find(key)) return fix->position;
      return std::nullopt;
    };
    text = PlanFile::WriteText(*doc_.Plans().plan, fixPosition);
  }
  if (!WriteFileAtomically(path, text)) return "Cannot write " + path;
  planPath_ = path;
  recentFiles_.Add(path);
  SetTitleFromPath();
  return {};
}

void DocumentFileCommands::SetTitleFromPath() {
  frame_.setWindowTitle(QFileInfo(QString::fromLocal8Bit(planPath_.c_str())).fileName() + " - Kestra Pro");
}

void DocumentFileCommands::SaveAs() {
  QFileDialog dialog(&frame_, "Save As");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(QString(kPlanFilter).split(";;"));
  dialog.setDefaultSuffix("fp");
  if (!planPath_.empty()) dialog.selectFile(QString::fromLocal8Bit(planPath_.c_str()));
  if (view_.RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  if (std::string error = SavePlanFile(LocalPath(dialog.selectedFiles().first())); !error.empty()) ShowError(error);
}

void DocumentFileCommands::EnterRoute() {
  std::string current;
  {
    std::lock_guard lock(doc_.Plans().planLock);
    if (doc_.Plans().plan) current = RouteEditText(*doc_.Plans().plan);
  }
  auto lookup = [this](std::string_view key) { return doc_.LookupRecord(key); };
  auto airways = [this](std::string_view name) {
    std::vector<std::string> routes;
    if (NavDatabase* db = doc_.Database()) db->BinarySet().FindAirwayRoutes(name, routes);
    return routes;
  };
  RouteExpander expander(lookup, airways, doc_.SystemFixes());
  EnterPlanDialog dialog(current, expander, &frame_);
  if (view_.RunModal(dialog) != QDialog::Accepted) return;
  std::string error;
  {
    std::lock_guard lock(doc_.Plans().planLock);
    error = SetRouteText(doc_.Plans().plan, dialog.RouteText(), true, dialog.NewPlan(), doc_.Options().autoSequence,
                         doc_.Database() != nullptr, doc_, doc_.SystemFixes());
  }
  if (!error.empty()) ShowError(error);
  else frame_.setWindowModified(true);
  doc_.ClearNavigation(true);
  view_.update();
}

void DocumentFileCommands::OpenTrack() {
  QFileDialog dialog(&frame_, "Open Track");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(QString(kTrackFilter).split(";;"));
  dialog.setDefaultSuffix("trk");
  if (view_.RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  std::string text;
  if (!ReadWholeFile(LocalPath(dialog.selectedFiles().first()), text)) {
    ShowError("Cannot open " + LocalPath(dialog.selectedFiles().first()));
    return;
  }
  bool ok;
  {
    std::lock_guard lock(track_.Lock());
    ok = track_.Load(text);
  }
  if (!ok) ShowError(LoadString(strings::kInvalidFormat));
  view_.update();
}

void DocumentFileCommands::SaveTrackAs() {
  std::string text;
  {
    std::lock_guard lock(track_.Lock());
    if (track_.HasTrack()) text = track_.Text();
  }
  if (text.empty()) {
    ShowError("No track to save");
    return;
  }
  QFileDialog dialog(&frame_, "Save Track As");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(QString(kTrackFilter).split(";;"));
  dialog.setDefaultSuffix("trk");
  if (view_.RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  std::string path = LocalPath(dialog.selectedFiles().first());
  if (!WriteFileAtomically(path, text)) ShowError("Cannot write " + path);
}

bool DocumentFileCommands::OnCommand(int command) {
  switch (command) {
    case cmd::kPlanOpen: {
      QFileDialog dialog(&frame_, "Open");
      dialog.setFileMode(QFileDialog::ExistingFile);
      dialog.setNameFilters(QString(kPlanFilter).split(";;"));
      if (view_.RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenPlanFileShowingErrors(LocalPath(dialog.selectedFiles().first()));
      return true;
    }
    case cmd::kPlanSave:
      if (planPath_.empty()) SaveAs();
      else if (std::string error = SavePlanFile(planPath_); !error.empty()) ShowError(error);
      return true;
    case cmd::kPlanSaveAs: SaveAs(); return true;
    case cmd::kEnterRoute: EnterRoute(); return true;
    case cmd::kTrackEnable: {
      doc_.Options().tracking = !doc_.Options().tracking;
      std::lock_guard lock(track_.Lock());
      if (doc_.Options().tracking) track_.MarkBreak();
      return true;
    }
    case cmd::kTrackClear: {
      std::lock_guard lock(track_.Lock());
      track_.Clear();
      view_.update();
      return true;
    }
    case cmd::kTrackOpen: OpenTrack(); return true;
    case cmd::kTrackSaveAs: SaveTrackAs(); return true;
    default: return false;
  }
}

}  // namespace kestra
