#pragma once
#include <QString>
#include <string>

#include "app/RecentFileList.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandRouter.h"

class QMainWindow;

namespace kestra {

class CKestraView;

// The windows of the document's file and route commands: the plan file dialogs (open, save,
// save as, recent files, dropped files), "Enter Plan", and the track file dialogs (open, save,
// export for other programs). The document and the exchange formats do the work; this class
// asks for names, keeps the plan's file name and shows the errors.
class DocumentFileCommands : public CommandTarget {
 public:
  DocumentFileCommands(CKestraDoc& doc, CKestraView& view, QMainWindow& frame, RecentFileList& recentFiles);

  // Loads a plan file of any format Kestra reads (by its extension); the error text, empty on
  // success.
  std::string OpenPlanFile(const std::string& path);
  // The same, with the error shown to the pilot.
  bool OpenPlanFileShowingErrors(const std::string& path);
  std::string SavePlanFile(const std::string& path);
  // Before the plan is cleared or replaced, or the program ends: a modified plan is offered
  // for saving. False when the pilot cancels (or the save fails), so nothing is lost.
  bool SaveModified();
  // Off for automation: a modified plan is then dropped without a question.
  void SetAskToSave(bool ask) { askToSave_ = ask; }
  // A file chosen from the recent-file list.
  void OpenRecentFile(const std::string& path);
  const std::string& PlanPath() const { return planPath_; }

  bool OnCommand(int command) override;
  bool HandlesCommand(int command) const override;

  // The file dialogs' filters, in the order they are offered: every plan file Kestra opens
  // (all of them together first), the formats it writes, the track files.
  static QString OpenPlanFilter();
  static QString SavePlanFilter();
  static const char* const kTrackFilter;

 private:
  void EnterRoute();
  // Save under the plan's name, or Save As without one; false when nothing was written.
  bool Save();
  bool SaveAs();
  void OpenTrack();
  void SaveTrackAs();
  // The current track, or a saved ".trk" file, as GPX or KML.
  void ExportTrack();
  void ExportTrackFile();
  // A file name from a dialog, with the tick paused; empty when the pilot cancels. Saving, the
  // name gets the extension of the filter chosen when it has none; `proposed` is offered.
  std::string AskFileName(const char* title, const QString& filter, const char* suffix, bool save,
                          const std::string& proposed = {});
  void SetTitleFromPath();
  // Where the file dialogs open: the documents folder, else the home folder.
  static QString StartFolder();

  CKestraDoc& doc_;
  CKestraView& view_;
  QMainWindow& frame_;
  RecentFileList& recentFiles_;
  std::string planPath_;
  // The plan came from a file Kestra does not write as it was (another program's, FliteStar's):
  // Save asks for a name instead of replacing it.
  bool planFromOtherProgram_ = false;
  bool askToSave_ = true;
};

}  // namespace kestra
