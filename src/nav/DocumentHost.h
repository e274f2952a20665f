#pragma once
#include <string>

namespace kestra {

// The only way the document reaches the user interface. The Qt application implements it;
// tests use a recording fake. Every call comes on the user-interface thread.
class DocumentHost {
 public:
  enum class Icon { kStop, kWarning, kInformation, kQuestion };

  virtual ~DocumentHost() = default;
  virtual void MessageBox(const std::string& text, const std::string& title, Icon icon) = 0;
  // True for "Yes".
  virtual bool AskYesNo(const std::string& text, const std::string& title) = 0;
  virtual void SetDocumentTitle(const std::string& title) = 0;
  virtual void SetModified(bool modified) = 0;
  virtual void RequestRepaint() = 0;
  virtual void CloseAirportDiagram() = 0;
  // The short announcement of a map-layer change ("VOR LOW", "AIRPORT OFF", ...).
  virtual void ShowLayerToast(const std::string& text) = 0;
  // A modal warning with a "Don't Show Again" box, shown while the display tick is paused.
  // True when the pilot closed it with OK and the box checked.
  virtual bool WarnWithDontShowAgain(const std::string& text, const std::string& title) = 0;
  // Before a modified plan is cleared or replaced: offers to save it. False when the pilot
  // cancels (the plan stays as it is).
  virtual bool SaveModifiedPlan() { return true; }
  // Map edit mode was switched on or off (the view changes page and range).
  virtual void EditModeChanged(bool /*on*/) {}
};

}  // namespace kestra
