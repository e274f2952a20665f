#include "app/DocumentFileCommands.h"

#include <filesystem>

#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

#include "app/CMainFrame.h"
#include "app/EnterPlanDialog.h"
#include "app/dialogs/FindByNameDialog.h"
#include "core/StringTable.h"
#include "display/view/CKestraView.h"
#include "nav/CommandIds.h"
#include "nav/FlightRecorder.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/Folders.h"

namespace kestra {

const char* const DocumentFileCommands::kPlanFilter = "Kestra Files (*.fp);;FliteStar Files (*.txt);;All Files (*)";
const char* const DocumentFileCommands::kTrackFilter = "Track Files (*.trk);;All Files (*)";

DocumentFileCommands::DocumentFileCommands(CKestraDoc& doc, CKestraView& view, QMainWindow& frame,
                                           RecentFileList& recentFiles)
    : doc_(doc), view_(view), frame_(frame), recentFiles_(recentFiles) {}

bool DocumentFileCommands::HandlesCommand(int command) const {
  switch (command) {
    case cmd::kPlanOpen: case cmd::kPlanSave: case cmd::kPlanSaveAs: case cmd::kEnterRoute:
    case cmd::kTrackOpen: case cmd::kTrackSaveAs:
      return true;
    default:
      return false;
  }
}

namespace {

// One form for every way a file is named (relative, with "./" or "..", through a link), so
// that the recent-file list and the title name a plan once.
std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
  return absolute.empty() ? path : absolute.string();
}

}  // namespace

std::string DocumentFileCommands::OpenPlanFile(const std::string& given) {
  // A file that is not there (or is a FIFO or device) is told as such, not as a format error.
  if (std::error_code why; !CanReadRegularFile(given, why)) return FileErrorText("open", given, why);
  const std::string path = AbsolutePath(given);
  std::string error = doc_.OpenPlanFile(path);
  if (!error.empty()) return error;
  planPath_ = path;
  recentFiles_.Add(path);
  SetTitleFromPath();
  view_.update();
  return {};
}

bool DocumentFileCommands::OpenPlanFileShowingErrors(const std::string& path) {
  std::string error = OpenPlanFile(path);
  if (error.empty()) return true;
  view_.ShowError(error);
  return false;
}

std::string DocumentFileCommands::SavePlanFile(const std::string& given) {
  const std::string path = AbsolutePath(given);
  std::string error = doc_.SavePlanFile(path);
  if (!error.empty()) return error;
  planPath_ = path;
  recentFiles_.Add(path);
  SetTitleFromPath();
  return {};
}

void DocumentFileCommands::SetTitleFromPath() {
  frame_.setWindowTitle(CMainFrame::TitleFor(QFileInfo(QString::fromLocal8Bit(planPath_.c_str())).fileName()));
}

bool DocumentFileCommands::SaveModified() {
  if (!doc_.PlanModified() || !doc_.CanSavePlan()) return true;
  if (!askToSave_) return true;  // automation: nobody to ask, nothing typed to keep
  const QString name =
      planPath_.empty() ? QString("Untitled") : QFileInfo(QString::fromLocal8Bit(planPath_.c_str())).fileName();
  QMessageBox box(QMessageBox::Warning, "Kestra Pro", QString("Save changes to %1?").arg(name),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &frame_);
  box.setDefaultButton(QMessageBox::Yes);
  switch (view_.RunModal(box)) {
    case QMessageBox::Yes: return Save();
    case QMessageBox::No: return true;
    default: return false;
  }
}

void DocumentFileCommands::OpenRecentFile(const std::string& path) {
  if (SaveModified()) OpenPlanFileShowingErrors(path);
}

bool DocumentFileCommands::Save() {
  if (planPath_.empty()) return SaveAs();
  std::string error = SavePlanFile(planPath_);
  if (error.empty()) return true;
  view_.ShowError(error);
  return false;
}

QString DocumentFileCommands::StartFolder() {
  // The pilot's own files live in the documents folder; the program's folder may not be
  // writable at all once Kestra is installed.
  if (std::optional<std::string> documents = DocumentsFolder()) return QString::fromLocal8Bit(documents->c_str());
  return QDir::homePath();
}

std::string DocumentFileCommands::AskFileName(const char* title, const char* filter, const char* suffix, bool save) {
  QFileDialog dialog(&frame_, title);
  dialog.setObjectName("FileDialog");
  dialog.setDirectory(StartFolder());
  dialog.setNameFilters(QString(filter).split(";;"));
  if (suffix) dialog.setDefaultSuffix(suffix);
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    if (!planPath_.empty() && std::string(suffix ? suffix : "") == "fp")
      dialog.selectFile(QString::fromLocal8Bit(planPath_.c_str()));
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (view_.RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toLocal8Bit().toStdString();
}

bool DocumentFileCommands::SaveAs() {
  std::string path = AskFileName("Save As", kPlanFilter, "fp", true);
  if (path.empty()) return false;
  std::string error = SavePlanFile(path);
  if (error.empty()) return true;
  view_.ShowError(error);
  return false;
}

void DocumentFileCommands::EnterRoute() {
  auto expand = [this](std::string_view text, std::vector<std::string>& tokens) {
    return doc_.ExpandRoute(text, tokens);
  };
  EnterPlanDialog dialog(doc_.EnterRouteText(), expand, &frame_);
  dialog.SetFind([this](QWidget* parent) { return FindByName(doc_, parent); });
  if (view_.RunModal(dialog) != QDialog::Accepted) return;
  std::string error = doc_.SetRouteText(dialog.RouteText(), true, dialog.NewPlan());
  if (!error.empty()) view_.ShowError(error);
  doc_.ClearNavigation(true);
  view_.update();
}

void DocumentFileCommands::OpenTrack() {
  std::string path = AskFileName("Open Track", kTrackFilter, "trk", false);
  if (path.empty()) return;
  if (std::string error = doc_.Recorder().OpenTrackFile(path); !error.empty()) view_.ShowError(error);
  view_.update();
}

void DocumentFileCommands::SaveTrackAs() {
  if (!doc_.Recorder().HasTrack()) {
    view_.ShowError(LoadString(strings::kNoTrackToSave));
    return;
  }
  std::string path = AskFileName("Save Track As", kTrackFilter, "trk", true);
  if (path.empty()) return;
  if (std::string error = doc_.Recorder().SaveTrackFile(path); !error.empty()) view_.ShowError(error);
}

bool DocumentFileCommands::OnCommand(int command) {
  switch (command) {
    case cmd::kPlanOpen: {
      if (!SaveModified()) return true;
      std::string path = AskFileName("Open", kPlanFilter, nullptr, false);
      if (!path.empty()) OpenPlanFileShowingErrors(path);
      return true;
    }
    case cmd::kPlanSave: Save(); return true;
    case cmd::kPlanSaveAs: SaveAs(); return true;
    case cmd::kEnterRoute: EnterRoute(); return true;
    case cmd::kTrackOpen: OpenTrack(); return true;
    case cmd::kTrackSaveAs: SaveTrackAs(); return true;
    default: return false;
  }
}

}  // namespace kestra
