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
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/alarms/GearWarning.h"
#include "display/model/HintLabel.h"
#include "display/model/LoadingProgress.h"
#include "display/model/MessageLabel.h"
#include "display/model/PageController.h"
#include "display/model/PageHost.h"
#include "display/model/TickHost.h"
#include "display/model/ViewCommands.h"
#include "display/model/ViewTick.h"
#include "display/lists/qt/ListPanel.h"
#include "display/view/DocumentViewAdapter.h"
#include "display/mapview/qt/MapPageRenderer.h"
#include "display/view/LoadReportPane.h"
#include "display/alarms/qt/AlarmPainter.h"
#include "display/view/PagePainter.h"
#include "display/navdata/NavDataFields.h"
#include "display/navdata/qt/NavDataPainter.h"
#include "display/overlays/qt/MapOverlays.h"
#include "display/view/PageRegistry.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandRouter.h"

class QLabel;
class QPushButton;

namespace kestra {

// The one view: the 500 ms tick, the pages drawn into an off-screen surface and copied to the
// window in one blit, the start-up screens (disclaimer, loading, load report), the message
// and hint labels, the alarms and the gear warning, and the view's commands. The page and
// tick logic is the display model's; this class draws and routes.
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
  void SetQuiet(bool on) { quiet_ = on; }
  bool Quiet() const { return quiet_; }
  // Off in tests: a paint then does not open or scan serial ports.
  void SetPortScanning(bool on) { portScanning_ = on; }

  // The loading thread's reports, on the user-interface thread.
  void OnLoadProgress(int total, int done, const std::string& text);
  void OnLoadFinished(const std::string& report);
  // "OK" on the load report: the view is ready and the tick starts.
  void AcknowledgeLoad();
  void OpenLoadStatusFile();
  void OpenHelp();

  // One tick of the display loop (the timer calls it; tests and benchmarks may too).
  void OnTick();
  bool TickScheduled() const { return timer_.isActive(); }
  // Draws what the next paint would show into the off-screen surface and returns it.
  const QImage& RenderSurface();

  // Labels, direct-to, edit mode and colours as other parts of the program use them.
  void ShowMessage(const std::string& text, bool append);
  void ShowHint(int stringId);
  void ShowLayerToast(const std::string& text);
  // The information box of a tapped airspace label ("Bdry/SUA Info"), with the tick paused.
  void ShowAirspaceInfo(const std::string& text);
  std::string NavigateTo(const std::string& key, const std::string& obsText, int altitude);
  void EditModeChanged(bool on);
  // After a scheme or font change: rebuild pens, fonts and caches.
  void ApplyColours();
  // After the preferences changed "SysFont" or "FontSize": the fonts are made again.
  void ReloadFonts();
  void Repaint() override { update(); }

  // The dialogs of the application the view opens: the find-by-name dialog (the key chosen,
  // or empty) and the airport information sheet (false when there is no such airport).
  struct DialogHooks {
    std::function<std::string()> findByName;
    std::function<bool(const std::string& airportKey)> airportInfo;
  };
  void SetDialogHooks(DialogHooks hooks) { dialogHooks_ = std::move(hooks); }
  // The go-to dialog for `key` with the OBS course `obsCourse` (kNoAngle: none); on a list
  // page its picked row is taken instead. Its OK flies there.
  void ShowGotoDialog(const std::string& key, double obsCourse);
  // Keys shown as DME labels; a key ending in "@" shows the radial instead of the distance.
  const std::vector<std::string>& DmeList() const { return overlays_.DmeList(); }
  // The navaid whose map label was tapped (null for none) and where its info box went.
  const NavRecord* SelectedRecord() const { return overlays_.SelectedRecord(); }
  const InfoBoxLayout& InfoBoxParts() const { return overlays_.InfoBoxParts(); }
  // A navaid label tapped on the map: its info box opens below the label.
  void SelectMapLabel(const MapLabelTap& tap);
  const AirportDiagram* Diagram() const { return overlays_.Diagram(); }
  // The diagram goes, and the runway chosen in it.
  void CloseAirportDiagram();
  // The altitude dialog of the altitude box: the altitude read on the altimeter.
  void ShowAltitudeDialog();

  // Runs a modal dialog with the tick paused (only the GPS input continues meanwhile).
  int RunModal(QDialog& dialog);
  void ShowError(const std::string& text);

  // CommandTarget: the view's commands, first in the routing.
  bool OnCommand(int command) override;
  bool UpdateCommand(int command, CommandUi& ui) override;
  bool HandlesCommand(int command) const override;

  PageController& Pages() { return pages_; }
  ViewTick& TickLogic() { return tick_; }
  AlarmSet& Alarms() { return alarms_; }
  GearWarning& Gear() { return gear_; }
  MessageLabel& Messages() { return messages_; }
  HintLabel& Hints() { return hints_; }
  const LoadingProgress& Loading() const { return loading_; }
  int PaintCount() const { return paintCount_; }
  QLabel* MessageLine() const { return messageLine_; }
  QLabel* HintLine() const { return hintLine_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* StatusButton() const { return statusButton_; }
  LoadReportPane* ReportPane() const { return reportPane_; }
  QRect Alarm0Box() const { return alarm0Box_; }
  MapPageRenderer& Map() { return *map_; }
  // The pages and what they draw with.
  PageRegistry& Registry() { return *registry_; }
  NavDataFields& NavData() { return navData_; }
  // The flight-plan or nearest page while one is shown, else null.
  ListPanel* Panel() const { return registry_->Panel(); }

  // PanelHost.
  GeoPoint CurrentPosition() const override { return doc_.CurrentPosition(); }
  std::vector<RouteRow> RemainingRoute() const override;
  NavDatabase* Database() const override { return doc_.Database(); }
  const UserFixes* UserFixList() const override { return &doc_.UserFixList(); }
  double TrackMagnetic(double trueDeg) const override { return doc_.TrackMagnetic(trueDeg); }
  DistanceUnit Unit() const override { return doc_.Options().Unit(); }
  QWidget* ControlParent() override { return this; }
  SettingsStore& Settings() override { return settings_; }
  const ColorTable& Colors() const override { return colors_; }
  const FontSettings& Fonts() const override { return fontSettings_; }
  int DotsPerInch() const override { return dotsPerInch_; }

  // PageHost.
  void PageArea(int& width, int& height) const override;
  void LayoutChanged(const PageGeometry& geometry) override;
  void RangeChanged(int rangeNm) override;
  void OpenPanel(int page) override;
  void ClosePanel() override;
  bool ProjectFromCentre(const GeoPoint& point, int rangeNm, double& dx, double& dy) const override;

  // TickHost.
  void CheckVantaAlive() override;
  bool HasListPanel() const override { return registry_->OpenPage() != nullptr; }
  void UpdateHsi(double track, bool toHsi) override;
  void UpdateNavData() override;
  bool AirportDiagramShown() const override { return overlays_.Diagram() != nullptr; }
  void OpenAirportDiagram(const std::string& airportKey) override;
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
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the plug-in's messages of restarts and switching off.
  void TellPluginNotices();
  void ShowDisclaimer();
  // The current page, or the default page before the first page change.
  int ShownPage() const;
  PageCanvas Canvas(QPainter& p, int page, const std::string& status);
  void DrawRunningPage(QPainter& p, const std::string& status);
  // The nav-data boxes over the page just drawn.
  void DrawNavData(QPainter& p);
  // The aircraft, airport diagram, DME labels, info box and receiver status over a map page
  // (in edit mode the north arrow and the info box).
  void DrawOverlays(QPainter& p, const PageDrawn& drawn, bool approach, const std::string& status);
  // The clicks the overlays take, in their order; true when one took the click.
  bool ClickOverlays(QPoint at);
  void LayOutDiagram();
  int DiagramLeft() const;
  // The band at the page's bottom that the message and hint labels take.
  static constexpr int kLabelBand = 80;
  // A runway end of the diagram: its approach, or without an extension Go To the airport.
  void SelectDiagramRunway(const std::string& airport, const std::string& end);
  // Alarm 0's corner box, below the band of "SIM-MODE" when that is shown.
  void DrawAlarm0Box(QPainter& p, bool belowSimMode);
  void OnDirectionKey(int command);
  // The Action key on a list panel: direct to its selection.
  void ActOnPanelSelection();
  void PanMap(int dx, int dy);
  void SyncLabels();
  // What the hint must not cover on the page shown: the attitude page's RESET and cross-track
  // scale, the HSI's rose, the airport diagram.
  std::vector<LabelBox> HintKeepOut() const;
  // Hides a hint whose situation has ended (the loading hint once the data is in, the edit
  // mode hint after edit mode, a page's hint on another page).
  void FollowHintSituation();
  void PlaceReportButtons();
  bool NearPageEdge(QPoint point) const;
  ViewCommandState CommandState() const;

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
  PagePainter painter_;
  AlarmPainter alarmPainter_;
  bool approachActive_ = false;  // the approach guidance, as the last tick found it
  NavDataFields navData_;
  NavDataPainter navPainter_;
  PageGeometry geometry_;
  QImage surface_;
  QTimer timer_;
  int paintCount_ = 0;
  QRect alarm0Box_;
  QLabel* messageLine_ = nullptr;
  QLabel* hintLine_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* statusButton_ = nullptr;
  LoadReportPane* reportPane_ = nullptr;  // the report's scrolling text, a child like the buttons
  bool answerItself_ = false;
  bool quiet_ = false;
  bool portScanning_ = true;
  bool dragging_ = false;
  QPoint dragStart_;
  DialogHooks dialogHooks_;
  MapOverlays overlays_;
  std::unique_ptr<PageRegistry> registry_;  // made after the map; its list panels' controls are children of this window
  // What the last paint drew over the map (boxes, marks, instruments' numerals, the aircraft):
  // the map's labels of the next paint keep clear of it.
  std::vector<PixelRect> overDrawn_;
  std::unique_ptr<MapPageRenderer> map_;  // its engine threads end before the view's members go
};

}  // namespace kestra
