/*
 * Carries out the plan file, route entry and track file commands by asking for names, passing the
 * work to the document, its recorder or the format functions, and showing the error text that
 * comes back. Throughout, an empty error string means success and an empty file name means the
 * user cancelled. Opening and saving a plan meet in OpenPlanFile and SavePlanFile, which update
 * the plan's path, the recent-file list and the window title after the document has succeeded.
 * SaveModified stands before the steps that would replace a plan, and its answer decides whether
 * they go on.
 */
#include "app/DocumentFileCommands.h"

#include <filesystem>

#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QRegularExpression>

#include "app/CMainFrame.h"
#include "app/EnterPlanDialog.h"
#include "nav/IdentifierChoices.h"
#include "app/dialogs/FindByNameDialog.h"
#include "core/StringTable.h"
#include "display/shell/qt/CKestraView.h"
#include "exchange/DocumentPlanFiles.h"
#include "exchange/PlanFormats.h"
#include "exchange/TrackFormats.h"
#include "nav/CommandIds.h"
#include "nav/FlightRecorder.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/Folders.h"

namespace kestra {

const char* const DocumentFileCommands::kTrackFilter = "Track Files (*.trk);;All Files (*)";

QString DocumentFileCommands::OpenPlanFilter() {
  QStringList filters, patterns;
  for (const PlanFormatInfo& info : PlanFormats()) {
    filters << info.filter;
    patterns << QString("*.") + info.extension;
  }
  return "All Flight Plans (" + patterns.join(' ') + ");;" + filters.join(";;") + ";;All Files (*)";
}

// Read-only formats are left out, so the save dialog does not offer a format that cannot be
// written.
QString DocumentFileCommands::SavePlanFilter() {
  QStringList filters;
  for (const PlanFormatInfo& info : PlanFormats())
    if (!info.readOnly) filters << info.filter;
  return filters.join(";;");
}

namespace {

// The extension of a filter's first pattern: "gpx" of "GPX Files (*.gpx)".
QString SuffixOfFilter(const QString& filter) {
  const int star = filter.indexOf("*.");
  if (star < 0) return {};
  QString suffix = filter.mid(star + 2);
  const int end = suffix.indexOf(QRegularExpression("[ )]"));
  return end < 0 ? suffix : suffix.left(end);
}

}  // namespace

DocumentFileCommands::DocumentFileCommands(CKestraDoc& doc, CKestraView& view, QMainWindow& frame,
                                           RecentFileList& recentFiles)
    : doc_(doc), view_(view), frame_(frame), recentFiles_(recentFiles) {}

// This list must name the same commands as the switch in OnCommand; a command added to one belongs
// in the other.
bool DocumentFileCommands::HandlesCommand(int command) const {
  switch (command) {
    case cmd::kPlanOpen: case cmd::kPlanSave: case cmd::kPlanSaveAs: case cmd::kEnterRoute:
    case cmd::kTrackOpen: case cmd::kTrackSaveAs: case cmd::kTrackExport: case cmd::kTrackExportFile:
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
  // weakly_canonical also takes a path whose last part does not exist yet, as when saving a new
  // file. With the error code overloads a failure gives an empty path instead of an exception, and
  // the name then stays as given. From "/home/a", "./trip.fp" becomes "/home/a/trip.fp", unless it
  // is a link.
  std::filesystem::path absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
  return absolute.empty() ? path : absolute.string();
}

}  // namespace

std::string DocumentFileCommands::OpenPlanFile(const std::string& given) {
  // A file that is not there (or is a FIFO or device) is told as such, not as a format error.
  if (std::error_code why; !CanReadRegularFile(given, why)) return FileErrorText("open", given, why);
  const std::string path = AbsolutePath(given);
  std::string error = DocumentPlanFiles::Open(doc_, path);
  // Returning here leaves path, title and recent-file list as they were, so they never name a file
  // that failed to load.
  if (!error.empty()) return error;
  planPath_ = path;
  const std::optional<PlanFormat> format = PlanFormatOf(path);
  // A file whose format is unknown counts as another program's too, which makes Save ask for a
  // name.
  planFromOtherProgram_ = !format || *format != PlanFormat::kKestra;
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

// Path, list and title change only after the document has written the file; after an error they
// still describe the earlier one.
std::string DocumentFileCommands::SavePlanFile(const std::string& given) {
  const std::string path = AbsolutePath(given);
  std::string notes;  // what the format could not carry: the document has shown it
  std::string error = DocumentPlanFiles::Save(doc_, path, notes);
  if (!error.empty()) return error;
  planPath_ = path;
  planFromOtherProgram_ = false;
  recentFiles_.Add(path);
  SetTitleFromPath();
  return {};
}

void DocumentFileCommands::SetTitleFromPath() {
  // With an empty path the file name is empty as well, and TitleFor then gives the program's name
  // alone.
  frame_.setWindowTitle(CMainFrame::TitleFor(QFileInfo(QString::fromLocal8Bit(planPath_.c_str())).fileName()));
}

// True tells the caller to go on, false to stop. A plan that is unmodified, or that the document
// cannot save, raises no question.
bool DocumentFileCommands::SaveModified() {
  if (!doc_.PlanModified() || !doc_.CanSavePlan()) return true;
  if (!askToSave_) return true;  // automation: nobody to ask, nothing typed to keep
  const QString name =
      planPath_.empty() ? QString("Untitled") : QFileInfo(QString::fromLocal8Bit(planPath_.c_str())).fileName();
  QMessageBox box(QMessageBox::Warning, "Kestra Pro", QString("Save changes to %1?").arg(name),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &frame_);
  box.setDefaultButton(QMessageBox::Yes);
  switch (view_.RunModal(box)) {
    // Save may lead on to Save As; a cancelled dialog or a failed write there returns false and so
    // stops the caller as well.
    case QMessageBox::Yes: return Save();
    case QMessageBox::No: return true;
    // Cancel, and also closing the box without an answer.
    default: return false;
  }
}

void DocumentFileCommands::OpenRecentFile(const std::string& path) {
  if (SaveModified()) OpenPlanFileShowingErrors(path);
}

// Writes straight to the known path, or goes through SaveAs when there is no path or the file is
// another program's. False covers both a cancelled dialog and an error, which has been shown by
// then.
bool DocumentFileCommands::Save() {
  if (planPath_.empty() || planFromOtherProgram_) return SaveAs();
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

// Sets up one dialog for opening and saving. `suffix` may be null, which leaves names as typed;
// `proposed` is used only when saving.
std::string DocumentFileCommands::AskFileName(const char* title, const QString& filter, const char* suffix, bool save,
                                              const std::string& proposed) {
  QFileDialog dialog(&frame_, title);
  dialog.setObjectName("FileDialog");
  dialog.setDirectory(StartFolder());
  const QStringList filters = filter.split(";;");
  dialog.setNameFilters(filters);
  if (suffix) dialog.setDefaultSuffix(suffix);
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    // A name typed without extension takes that of the format chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
      if (const QString s = SuffixOfFilter(chosen); !s.isEmpty()) dialog.setDefaultSuffix(s);
    });
    if (!proposed.empty()) {
      const QString name = QString::fromLocal8Bit(proposed.c_str());
      for (const QString& f : filters) {
        // Preselects the format that fits the proposed name: "trip.gpx" picks the first filter
        // whose suffix is "gpx", in any case. filterSelected reports the user's own choice, so the
        // default suffix is set here by hand. Without a match the first filter and `suffix` stay.
        if (SuffixOfFilter(f).compare(QFileInfo(name).suffix(), Qt::CaseInsensitive) == 0) {
          dialog.selectNameFilter(f);
          dialog.setDefaultSuffix(SuffixOfFilter(f));
          break;
        }
      }
      dialog.selectFile(name);
    }
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (view_.RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // Back to the local 8-bit form, the reverse of the fromLocal8Bit calls that show paths.
  return dialog.selectedFiles().first().toLocal8Bit().toStdString();
}

bool DocumentFileCommands::SaveAs() {
  // Offered: the plan's own name; for a plan of another program's file, its ".fp" beside it.
  std::string proposed = planPath_;
  if (planFromOtherProgram_ && !proposed.empty()) {
    const size_t dot = proposed.rfind('.'), slash = proposed.rfind('/');
    // A dot counts as the start of an extension only after the last slash. "/v1.2/trip.gpx"
    // becomes "/v1.2/trip.fp"; "/v1.2/trip" has its dot in the folder name, so nothing is cut and
    // it becomes "/v1.2/trip.fp" too.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) proposed.erase(dot);
    proposed += ".fp";
  }
  std::string path = AskFileName("Save As", SavePlanFilter(), "fp", true, proposed);
  if (path.empty()) return false;
  std::string error = SavePlanFile(path);
  if (error.empty()) return true;
  view_.ShowError(error);
  return false;
}

void DocumentFileCommands::EnterRoute() {
  // The dialog calls this when OK is pressed, so the text read from it afterwards is already
  // expanded. The lambdas use the document through `this`, which outlives the dialog on this
  // stack.
  auto expand = [this](std::string_view text, std::vector<std::string>& tokens) {
    return doc_.ExpandRoute(text, tokens);
  };
  EnterPlanDialog dialog(doc_.EnterRouteText(), expand, &frame_);
  dialog.SetFind([this](QWidget* parent) { return FindByName(doc_, parent); });
  dialog.SetIdentifierChoices([this](const std::string& typed) { return IdentifierChoices(typed, doc_); });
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

void DocumentFileCommands::ExportTrack() {
  // Taken before the dialog opens: a missing track is told at once, and the file gets the track as
  // it was when the command began.
  std::optional<TrackRecord> track = doc_.Recorder().TrackCopy();
  if (!track) {
    view_.ShowError(LoadString(strings::kNoTrackToSave));
    return;
  }
  std::string path = AskFileName("Export Track", kTrackExportFilter, "gpx", true);
  if (path.empty()) return;
  if (std::string error = WriteTrackFile(*track, path); !error.empty()) view_.ShowError(error);
}

void DocumentFileCommands::ExportTrackFile() {
  std::string source = AskFileName("Export a Track File", kTrackFilter, "trk", false);
  if (source.empty()) return;
  TrackRecord track;
  // The source is read before the second dialog, so an unreadable file is reported before a target
  // name is asked for. The track goes into a local record, and the document's own track is not
  // touched.
  if (std::string error = ReadTrackFile(source, track); !error.empty()) {
    view_.ShowError(error);
    return;
  }
  const size_t dot = source.rfind('.');
  // "/tracks/day1.trk" proposes "/tracks/day1.gpx"; its suffix also lets AskFileName preselect a
  // matching filter.
  std::string path = AskFileName("Export Track As", kTrackExportFilter, "gpx", true,
                                 (dot == std::string::npos ? source : source.substr(0, dot)) + ".gpx");
  if (path.empty()) return;
  if (std::string error = WriteTrackFile(track, path); !error.empty()) view_.ShowError(error);
}

void DocumentFileCommands::SaveTrackAs() {
  // Checked first, so that no name is asked for when there is nothing to save. The recorder writes
  // the file itself after the dialog.
  if (!doc_.Recorder().HasTrack()) {
    view_.ShowError(LoadString(strings::kNoTrackToSave));
    return;
  }
  std::string path = AskFileName("Save Track As", kTrackFilter, "trk", true);
  if (path.empty()) return;
  if (std::string error = doc_.Recorder().SaveTrackFile(path); !error.empty()) view_.ShowError(error);
}

// True means the command belongs here, even if the user cancelled or an error was shown. False
// leaves the number to others.
bool DocumentFileCommands::OnCommand(int command) {
  switch (command) {
    case cmd::kPlanOpen: {
      // Asked before the file dialog: a cancel here ends the command with the current plan still
      // loaded.
      if (!SaveModified()) return true;
      std::string path = AskFileName("Open", OpenPlanFilter(), nullptr, false);
      if (!path.empty()) OpenPlanFileShowingErrors(path);
      return true;
    }
    case cmd::kPlanSave: Save(); return true;
    case cmd::kPlanSaveAs: SaveAs(); return true;
    case cmd::kEnterRoute: EnterRoute(); return true;
    case cmd::kTrackOpen: OpenTrack(); return true;
    case cmd::kTrackSaveAs: SaveTrackAs(); return true;
    case cmd::kTrackExport: ExportTrack(); return true;
    case cmd::kTrackExportFile: ExportTrackFile(); return true;
    default: return false;
  }
}

}  // namespace kestra
