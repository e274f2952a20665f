#pragma once
#include <QString>
#include <string>

#include "app/RecentFileList.h"
#include "app/TrackRecorder.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandRouter.h"

class QMainWindow;

namespace kestra {

class CKestraView;

// The document's file and route commands with their windows: plan files (open, save, save
// as, recent files), route entry ("Enter Plan") and the flight track (enable, clear, open,
// save as).
class DocumentFileCommands : public CommandTarget {
 public:
  DocumentFileCommands(CKestraDoc& doc, CKestraView& view, QMainWindow& frame, RecentFileList& recentFiles,
                       TrackRecorder& track, SettingsStore& settings);

  // Loads a plan file (".fp" or FliteStar ".txt"); the error text, empty on success.
  std::string OpenPlanFile(const std::string& path);
  // The same, with the error shown to the pilot.
  bool OpenPlanFileShowingErrors(const std::string& path);
  std::string SavePlanFile(const std::string& path);
  const std::string& PlanPath() const { return planPath_; }

  bool OnCommand(int command) override;
  bool UpdateCommand(int command, CommandUi& ui) override;
  bool HandlesCommand(int command) const override;

  static const char* const kPlanFilter;
  static const char* const kTrackFilter;

 private:
  bool PlanHasEntries() const;
  void ShowError(const std::string& text);
  void EnterRoute();
  void SaveAs();
  void OpenTrack();
  void SaveTrackAs();
  void SetTitleFromPath();

  CKestraDoc& doc_;
  CKestraView& view_;
  QMainWindow& frame_;
  RecentFileList& recentFiles_;
  TrackRecorder& track_;
  SettingsStore& settings_;
  std::string planPath_;
};

}  // namespace kestra
