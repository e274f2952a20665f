/*
 * Stands in for the host a document calls back into, so a test can check afterwards what was asked
 * of it. Texts and edit mode switches are appended in call order, repaints and diagram closes are
 * counted, and the title and modified flag keep just the last value. Nothing here clears the
 * records.
 */
#pragma once
#include <string>
#include <vector>

#include "nav/DocumentHost.h"

namespace kestra::test {

// A document host that records every call and answers questions from a script.
class RecordingHost : public DocumentHost {
 public:
  struct Message {
    std::string text, title;
    Icon icon;
  };

  void MessageBox(const std::string& text, const std::string& title, Icon icon) override {
    messages.push_back({text, title, icon});
  }
  bool AskYesNo(const std::string& text, const std::string& title) override {
    questions.push_back({text, title, Icon::kQuestion});
    return answerYes;
  }
  void SetDocumentTitle(const std::string& t) override { title = t; }
  void SetModified(bool m) override { modified = m; }
  void RequestRepaint() override { ++repaints; }
  void CloseAirportDiagram() override { ++diagramCloses; }
  void ShowLayerToast(const std::string& text) override { toasts.push_back(text); }
  bool WarnWithDontShowAgain(const std::string& text, const std::string& t) override {
    warnings.push_back({text, t, Icon::kWarning});
    return dontShowAgain;
  }
  void EditModeChanged(bool on) override { editModeChanges.push_back(on); }

  std::vector<Message> messages, questions, warnings;
  std::vector<std::string> toasts;
  std::vector<bool> editModeChanges;
  std::string title;
  bool modified = false;
  int repaints = 0;
  int diagramCloses = 0;
  // Returned for each question until the test changes it, so set it before running the code that
  // asks.
  bool answerYes = true;
  bool dontShowAgain = false;
};

}  // namespace kestra::test
