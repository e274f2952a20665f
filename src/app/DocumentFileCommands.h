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
// save as, recent files), "Enter Plan", and the track file dialogs. The document does the
// work; this class asks for names, keeps the plan's file name and shows the errors.
class DocumentFileCommands : public CommandTarget {
 public:
  DocumentFileCommands(CKestraDoc& doc, CKestraView& view, QMainWindow& frame, RecentFileList& recentFiles);

  // Loads a plan file (".fp" or FliteStar ".txt"); the error text, empty on success.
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

  // The file dialogs' filters, in the order they are offered.
  static const char* const kPlanFilter;
  static const char* const kTrackFilter;

 private:
  void EnterRoute();
  // Save under the plan's name, or Save As without one; false when nothing was written.
  bool Save();
  bool SaveAs();
  void OpenTrack();
  void SaveTrackAs();
  // A file name from a dialog, with the tick paused; empty when the pilot cancels.
  std::string AskFileName(const char* title, const char* filter, const char* suffix, bool save);
  void SetTitleFromPath();
  // Where the file dialogs open: the documents folder, else the home folder.
  static QString StartFolder();

  CKestraDoc& doc_;
  CKestraView& view_;
  QMainWindow& frame_;
  RecentFileList& recentFiles_;
  std::string planPath_;
  bool askToSave_ = true;
};

}  // namespace kestra
