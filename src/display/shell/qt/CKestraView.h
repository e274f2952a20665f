#pragma once
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SettingsStore.h"
#include "display/alarms/AlarmSet.h"
#include "display/alarms/GearWarning.h"
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/qt/Page.h"
#include "display/lists/qt/ListPanel.h"
#include "display/mapview/qt/MapPageRenderer.h"
#include "display/navdata/NavDataFields.h"
#include "display/overlays/qt/MapOverlays.h"
#include "display/shell/HintLabel.h"
#include "display/shell/LoadingProgress.h"
#include "display/shell/MessageLabel.h"
#include "display/shell/PageController.h"
#include "display/shell/PageHost.h"
#include "display/shell/TickHost.h"
#include "display/shell/ViewTick.h"
#include "display/shell/qt/DocumentViewAdapter.h"
#include "display/shell/qt/InputRouter.h"
#include "display/shell/qt/LabelStrip.h"
#include "display/shell/qt/PageRegistry.h"
#include "display/shell/qt/PageScreen.h"
#include "display/shell/qt/StartupScreens.h"
#include "display/shell/qt/ViewActions.h"
#include "display/shell/qt/ViewCommandRouter.h"
#include "display/shell/qt/ViewParts.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandRouter.h"

namespace kestra {

// The one view: a window with the 500 ms tick, whose every paint draws the display into an
// off-screen surface and copies it to the window in one blit. It owns the pages (through the
// page registry) and the parts over them, and hands its events on: start-up screens, the page
// screen, the labels, the input router, the actions and the commands do the work.
class CKestraView : public QWidget,
                    public PageHost,
                    public TickHost,
                    public PanelHost,
                    public PageRequests,
                    public CommandTarget {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 500;

  CKestraView(CKestraDoc& doc, SettingsStore& settings, ColorTable& colors, const TickClock& clock, int dotsPerInch,
              QWidget* parent = nullptr);
  // Writes the alarms and the page and range settings back.
  ~CKestraView() override;

  // The first update: the default page, then (posted) the disclaimer.
  void StartUp();
  // For automation: the disclaimer is accepted without asking.
  void SetAnswerDialogsItself(bool on) { answerItself_ = on; }
  // For automation (screenshots): errors go to the error output instead of a message box
  // that would wait for a click.
  void SetQuiet(bool on) { actions_.SetQuiet(on); }
  bool Quiet() const { return actions_.Quiet(); }
  // Off in tests: a paint then does not open or scan serial ports.
  void SetPortScanning(bool on) { portScanning_ = on; }

  // The loading thread's reports, on the user-interface thread.
  void OnLoadProgress(int total, int done, const std::string& text) { startup_.Progress(total, done, text); }
  void OnLoadFinished(const std::string& report);
  // "OK" on the load report: the view is ready and the tick starts.
  void AcknowledgeLoad();

  // One tick of the display loop (the timer calls it; tests and benchmarks may too).
  void OnTick();
  bool TickScheduled() const { return timer_.isActive(); }
  // Draws what the next paint would show into the off-screen surface and returns it.
  const QImage& RenderSurface();

  // Labels, edit mode and colours as other parts of the program use them.
  void ShowMessage(const std::string& text, bool append) { labels_.ShowMessage(text, append); }
  void ShowHint(int stringId) { labels_.ShowHint(stringId); }
  void ShowLayerToast(const std::string& text) { labels_.ShowToast(text); }
  void EditModeChanged(bool on);
  // After a scheme or font change: rebuild pens, fonts and caches.
  void ApplyColours();
  // After the preferences changed "SysFont" or "FontSize": the fonts are made again.
  void ReloadFonts();
  void Repaint() override { update(); }
  // A navaid label tapped on the map: its info box opens below the label.
  void SelectMapLabel(const MapLabelTap& tap);

  // The actions the application's commands and dialogs start here.
  using DialogHooks = ViewActions::DialogHooks;
  void SetDialogHooks(DialogHooks hooks) { actions_.SetDialogHooks(std::move(hooks)); }
  std::string NavigateTo(const std::string& key, const std::string& obsText, int altitude) {
    return actions_.NavigateTo(key, obsText, altitude);
  }
  void ShowGotoDialog(const std::string& key, double obsCourse) { actions_.ShowGotoDialog(key, obsCourse); }
  void CloseAirportDiagram() { actions_.CloseAirportDiagram(); }
  void ShowError(const std::string& text) { actions_.ShowError(text); }
  void OpenHelp() { actions_.OpenHelp(); }
  // Runs a modal dialog with the tick paused (only the GPS input continues meanwhile).
  int RunModal(QDialog& dialog) { return actions_.RunModal(dialog); }

  // CommandTarget: the view's commands, first in the routing.
  bool OnCommand(int command) override { return commands_.OnCommand(command); }
  bool UpdateCommand(int command, CommandUi& ui) override { return commands_.UpdateCommand(command, ui); }
  bool HandlesCommand(int command) const override { return commands_.HandlesCommand(command); }

  // The parts, for the program's dialogs and for tests.
  PageController& Pages() { return pages_; }
  ViewTick& TickLogic() { return tick_; }
  AlarmSet& Alarms() { return alarms_; }
  GearWarning& Gear() { return gear_; }
  MessageLabel& Messages() { return messages_; }
  HintLabel& Hints() { return hints_; }
  const LoadingProgress& Loading() const { return loading_; }
  NavDataFields& NavData() { return navData_; }
  MapOverlays& Overlays() { return overlays_; }
  MapPageRenderer& Map() { return *map_; }
  // The pages and what they draw with.
  PageRegistry& Registry() { return *registry_; }
  PageScreen& Screen() { return screen_; }
  StartupScreens& Startup() { return startup_; }
  LabelStrip& Labels() { return labels_; }
  ViewActions& Actions() { return actions_; }
  // The flight-plan or nearest page's panel while one is shown, else null.
  ListPanel* Panel() const { return registry_->Panel(); }

  // PanelHost.
  GeoPoint CurrentPosition() const override { return doc_.CurrentPosition(); }
  std::vector<RouteRow> RemainingRoute() const override;
  NavDatabase* Database() const override { return doc_.Database(); }
  const UserFixes* UserFixList() const override { return &doc_.UserFixList(); }
  double TrackMagnetic(double trueDeg) const override { return doc_.TrackMagnetic(trueDeg); }
  DistanceUnit Unit() const override { return doc_.Options().Unit(); }
  std::vector<TrafficListRow> TrafficRows(size_t maxRows) const override {
    return TrafficListRows(doc_.TrafficNow(), Unit(), [this](double trueDeg) { return doc_.TrackMagnetic(trueDeg); },
                           maxRows);
  }
  QWidget* ControlParent() override { return this; }
  SettingsStore& Settings() override { return settings_; }
  const ColorTable& Colors() const override { return colors_; }
  const FontSettings& Fonts() const override { return fontSettings_; }
  int DotsPerInch() const override { return dotsPerInch_; }

  // PageHost.
  void PageArea(int& width, int& height) const override;
  void LayoutChanged(const PageGeometry& geometry) override;
  void RangeChanged(int) override { update(); }
  void OpenPanel(int page) override;
  void ClosePanel() override;
  bool ProjectFromCentre(const GeoPoint& point, int rangeNm, double& dx, double& dy) const override {
    return screen_.ProjectFromCentre(point, rangeNm, dx, dy);
  }

  // TickHost.
  void CheckVantaAlive() override;
  bool HasListPanel() const override { return registry_->OpenPage() != nullptr; }
  void UpdateHsi(double track, bool toHsi) override;
  void UpdateNavData() override;
  bool AirportDiagramShown() const override { return overlays_.Diagram() != nullptr; }
  void OpenAirportDiagram(const std::string& airportKey) override { actions_.OpenAirportDiagram(airportKey); }
  void InvalidatePanel() override;
  void InvalidateAll() override { update(); }

  // PageRequests.
  void WhilePaused(const std::function<void()>& task) override;

 signals:
  // The pilot refused the disclaimer: the program ends.
  void CloseRequested();
  // The load report was acknowledged and the tick runs.
  void Ready();
  // Command states may have changed (page, edit mode, simulator).
  void CommandStatesChanged();
  // A display tick has run (also while a modal dialog is open).
  void Ticked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override { input_.Move(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { input_.Release(event); }

 private:
  void ShowDisclaimer();
  // Shows the plug-in's messages of restarts and switching off.
  void TellPluginNotices();
  // Hides a hint whose situation has ended (the loading hint once the data is in, the edit
  // mode hint after edit mode, a page's hint on another page).
  void FollowHintSituation();

  CKestraDoc& doc_;
  SettingsStore& settings_;
  ColorTable& colors_;
  const TickClock& clock_;
  int dotsPerInch_;
  DocumentViewAdapter adapter_;
  MessageLabel messages_;
  HintLabel hints_;
  GearWarning gear_;
  AlarmSet alarms_;
  PageController pages_;
  ViewTick tick_;
  LoadingProgress loading_;
  FontSettings fontSettings_;
  DisplayFonts fonts_;
  NavDataFields navData_;
  MapOverlays overlays_;
  // The map's engine threads are stopped first of all when the view goes; the pages and the
  // parts below only hold on to it.
  std::unique_ptr<MapPageRenderer> map_;
  std::unique_ptr<PageRegistry> registry_;  // its list panels' controls are children of this window
  ViewParts parts_;
  LabelStrip labels_;
  StartupScreens startup_;
  PageScreen screen_;
  ViewActions actions_;
  InputRouter input_;
  ViewCommandRouter commands_;
  QTimer timer_;
  bool answerItself_ = false;
  bool portScanning_ = true;
};

}  // namespace kestra
