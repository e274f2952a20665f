#pragma once
#include <QPointer>
#include <functional>

#include "nav/DocumentHost.h"

class QMainWindow;

namespace kestra {

class CKestraView;

// The document's window side: message boxes over the main window, the title, and the
// view's repaint, toast and edit-mode reactions. The document exists before the window and
// the view, so they are attached later; until then the calls only do what needs no window.
class AppDocumentHost : public DocumentHost {
 public:
  void Attach(QMainWindow* frame, CKestraView* view);
  // For automation: message boxes are not shown and questions are answered "No".
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  void MessageBox(const std::string& text, const std::string& title, Icon icon) override;
  bool AskYesNo(const std::string& text, const std::string& title) override;
  void SetDocumentTitle(const std::string& title) override;
  void SetModified(bool modified) override;
  void RequestRepaint() override;
  void CloseAirportDiagram() override;
  void ShowLayerToast(const std::string& text) override;
  bool WarnWithDontShowAgain(const std::string& text, const std::string& title) override;
  void EditModeChanged(bool on) override;
  bool SaveModifiedPlan() override { return saveModified_ ? saveModified_() : true; }
  // Who offers a modified plan for saving (the file commands, which know its name).
  void SetSaveModified(std::function<bool()> saveModified) { saveModified_ = std::move(saveModified); }

 private:
  QPointer<QMainWindow> frame_;
  QPointer<CKestraView> view_;
  bool quiet_ = false;
  std::function<bool()> saveModified_;
};

}  // namespace kestra
