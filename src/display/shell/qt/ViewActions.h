#pragma once
#include <functional>
#include <string>

#include "display/shell/qt/PageScreen.h"
#include "display/shell/qt/ViewParts.h"

class QDialog;
class QWidget;

namespace kestra {

class CKestraDoc;

// What the pilot's actions start beyond a page: a direct-to (in edit mode, moving the map to
// the place), Go To, Altitude Adjust, the airport diagram and its runways, the airspace
// information, the help page and the boxes that say what went wrong. Every modal dialog runs
// with the display tick paused.
class ViewActions {
 public:
  // The dialogs of the application: the find-by-name dialog (the key chosen, or empty) and
  // the airport information sheet (false when there is no such airport).
  struct DialogHooks {
    std::function<std::string()> findByName;
    std::function<bool(const std::string& airportKey)> airportInfo;
  };

  // `commandStatesChanged` tells the menus that what they offer may have changed.
  ViewActions(QWidget& window, const ViewParts& parts, PageScreen& screen, std::function<void()> commandStatesChanged);

  void SetDialogHooks(DialogHooks hooks) { hooks_ = std::move(hooks); }
  // For automation (screenshots): errors go to the error output instead of a message box
  // that would wait for a click.
  void SetQuiet(bool on) { quiet_ = on; }
  bool Quiet() const { return quiet_; }

  // Flies direct to `key` (empty: resumes the plan); in edit mode moves the map to it. The
  // error text, empty on success.
  std::string NavigateTo(const std::string& key, const std::string& obsText, int altitude);
  // The go-to dialog for `key` with the OBS course `obsCourse` (kNoAngle: none); on a list
  // page its picked row is taken instead. Its OK flies there.
  void ShowGotoDialog(const std::string& key, double obsCourse);
  // The Action key on a list page: direct to its selection.
  void ActOnListSelection();
  // The altitude dialog of the altitude box: the altitude read on the altimeter.
  void ShowAltitudeDialog();
  // The information box of a tapped airspace label ("Bdry/SUA Info").
  void ShowAirspaceInfo(const std::string& text);
  void ShowAirportInfo(const std::string& airportKey);

  void OpenAirportDiagram(const std::string& airportKey);
  // The diagram goes, and the runway chosen in it.
  void CloseAirportDiagram();
  // A runway end of the diagram: its approach, or without an extension Go To the airport.
  void SelectDiagramRunway(const std::string& airport, const std::string& end);

  void OpenHelp();
  void OpenLoadStatusFile();
  void ShowError(const std::string& text);
  // Runs a modal dialog with the tick paused (only the GPS input continues meanwhile).
  int RunModal(QDialog& dialog);

 private:
  QWidget& window_;
  ViewParts parts_;
  PageScreen& screen_;
  std::function<void()> commandStatesChanged_;
  DialogHooks hooks_;
  bool quiet_ = false;
};

}  // namespace kestra
