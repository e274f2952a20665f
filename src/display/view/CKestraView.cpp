#include "display/view/CKestraView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

#include "core/DataFolders.h"
#include "core/Numbers.h"
#include "core/StringTable.h"
#include "display/model/KeyRouter.h"
#include "display/model/ViewCommands.h"
#include "display/lists/FlightPlanPage.h"
#include "display/lists/NearestPage.h"
#include "display/view/AlarmDialog.h"
#include "display/view/InstrumentFeed.h"
#include "display/navdata/NavDataFeed.h"
#include "display/pages/satellite/SkyFeed.h"
#include "display/gotodialog/GotoDialog.h"
#include "display/navdata/AltitudeAdjust.h"
#include "display/navdata/AltitudeDialog.h"
#include "display/overlays/DmeLabels.h"
#include "display/common/qt/QtDisplay.h"
#include "navdb/AirportRecord.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/NavDatabase.h"
#include "core/Units.h"
#include "nav/CommandIds.h"
#include "navdb/airspace/AirspaceLayer.h"
#include "plugins/VantaModule.h"
#include "platform/Folders.h"

namespace kestra {

namespace {

// The page pixels a map page uses per nautical mile: the range reaches from the aircraft to
// the top edge.
double PixelsPerNm(const PageGeometry& g, int rangeNm) {
  return rangeNm > 0 ? static_cast<double>(g.centreY) / rangeNm : 0.0;
}

// Sets the paused flag of the tick for the life of a modal dialog.
class TickPause {
 public:
  explicit TickPause(ViewTick& tick) : tick_(tick), was_(tick.Paused()) { tick_.SetPaused(true); }
  ~TickPause() { tick_.SetPaused(was_); }
  TickPause(const TickPause&) = delete;
  TickPause& operator=(const TickPause&) = delete;

 private:
  ViewTick& tick_;
  bool was_;
};

// Pixels between the hint's frame and its text on either side.
constexpr int kHintPadding = 2;

QLabel* MakeLabel(QWidget* parent, int id) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString("c%1").arg(id));
  label->setFrameShape(QFrame::Box);
  label->setAutoFillBackground(true);
  label->setMargin(0);
  label->setIndent(0);  // a framed label would indent its text by half an "x": measured boxes would clip
  label->hide();
  return label;
}

}  // namespace

CKestraView::CKestraView(CKestraDoc& doc, SettingsStore& settings, ColorTable& colors, const TickClock& clock,
                         int dotsPerInch, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      settings_(settings),
      colors_(colors),
      clock_(clock),
      dotsPerInch_(dotsPerInch),
      adapter_(doc),
      pages_(settings, adapter_, *this, messages_, hints_),
      tick_(adapter_, *this, pages_, messages_, hints_, gear_),
      fontSettings_(FontSettings::Read(settings)),
      fonts_(fontSettings_, dotsPerInch),
      painter_(colors, fonts_),
      instruments_(colors, fonts_, fontSettings_, dotsPerInch),
      satellitePage_(doc, fonts_),
      navData_(settings.GetInt("Options", "AltEnable", 1) != 0, settings.GetInt("Options", "AltTimeout", 30)),
      navPainter_(colors, fonts_),
      overlayPainter_(colors, fonts_) {
  setObjectName("CKestraView");
  setAttribute(Qt::WA_OpaquePaintEvent);  // the surface covers everything: no erase
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  hints_.SetEnabled(pages_.Options().showHints);
  alarms_.Load(settings);

  timer_.setObjectName("tickTimer");
  timer_.setSingleShot(true);  // restarted at the end of every tick, so ticks never overlap
  connect(&timer_, &QTimer::timeout, this, &CKestraView::OnTick);

  messageLine_ = MakeLabel(this, view_cmd::kMessageLabel);
  hintLine_ = MakeLabel(this, view_cmd::kHintLabel);
  hintLine_->setWordWrap(true);
  hintLine_->setContentsMargins(kHintPadding, 0, kHintPadding, 0);  // the text clear of the frame
  messageLine_->installEventFilter(this);
  hintLine_->installEventFilter(this);
  okButton_ = new QPushButton("OK", this);
  okButton_->setObjectName(QString("c%1").arg(view_cmd::kLoadOk));
  okButton_->setAutoDefault(true);  // Return on the focused button answers the report
  okButton_->hide();
  connect(okButton_, &QPushButton::clicked, this, &CKestraView::AcknowledgeLoad);
  reportPane_ = new LoadReportPane(this);
  statusButton_ = new QPushButton("?", this);
  statusButton_->setObjectName(QString("c%1").arg(view_cmd::kLoadStatusFile));
  statusButton_->hide();
  connect(statusButton_, &QPushButton::clicked, this, &CKestraView::OpenLoadStatusFile);
  map_ = std::make_unique<MapPageRenderer>(*this, doc, colors, clock);
  map_->SetTapHandler([this](const MapTap& tap) {
    if (const auto* label = std::get_if<MapLabelTap>(&tap)) {
      SelectMapLabel(*label);
    } else if (const auto* runway = std::get_if<RunwayLabelTap>(&tap)) {
      doc_.SelectApproachRunway(runway->airportKey, runway->end, true);
      update();
    }
  });
  map_->SetAirspaceInfoHandler([this](const std::string& text) { ShowAirspaceInfo(text); });
  ApplyColours();
}

CKestraView::~CKestraView() {
  timer_.stop();
  map_.reset();
  panel_.reset();  // the nearest page writes its filter settings back
  alarms_.Save(settings_);
  pages_.Save(settings_);
  settings_.SetInt("Options", "AltEnable", navData_.AltPromptEnabled() ? 1 : 0, true);
  settings_.SetInt("Options", "AltTimeout", navData_.AltPromptMinutes(), true);
}

void CKestraView::ApplyColours() {
  fontSettings_ = FontSettings::Read(settings_);
  painter_.Rebuild(fonts_);
  instruments_.Rebuild(fonts_, fontSettings_);
  navPainter_.Rebuild(fonts_);
  overlayPainter_.Rebuild(fonts_);
  satellitePage_.Rebuild(fonts_);
  if (panel_) panel_->CreateFonts(size());
  map_->Invalidate(true);
  for (QLabel* label : {messageLine_, hintLine_}) {
    label->setFont(painter_.Font(DisplayFonts::kStatus));
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, SchemeColor(colors_, "map.info.background"));
    palette.setColor(QPalette::WindowText, SchemeColor(colors_, "map.info.text"));
    label->setPalette(palette);
  }
  update();
}

void CKestraView::ReloadFonts() {
  fonts_ = DisplayFonts(FontSettings::Read(settings_), dotsPerInch_);
  ApplyColours();
}

void CKestraView::StartUp() {
  pages_.SetPage(pages_.DefaultPage());
  QTimer::singleShot(0, this, &CKestraView::ShowDisclaimer);
}

void CKestraView::ShowDisclaimer() {
  bool accepted = answerItself_;
  if (!accepted) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(LoadString(strings::kDisclaimerTitle)),
                    QString::fromStdString(LoadString(strings::kDisclaimerText)), QMessageBox::NoButton, this);
    box.setObjectName("Disclaimer");
    QPushButton* accept =
        box.addButton(QString::fromStdString(LoadString(strings::kDisclaimerAccept)), QMessageBox::AcceptRole);
    box.addButton("&Decline", QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    TickPause pause(tick_);
    box.exec();
    accepted = box.clickedButton() == accept;
  }
  if (!accepted) {
    emit CloseRequested();
    return;
  }
  // The report may have come while the disclaimer was up: its OK takes the keys again.
  if (window()) window()->activateWindow();
  if (okButton_->isVisible()) okButton_->setFocus();
  ShowHint(strings::kHintDisclaimerAccepted);
}

void CKestraView::OnLoadProgress(int total, int done, const std::string& text) {
  loading_.Progress(total, done, text);
  update(0, height() / 2 - 110, width(), 65);
}

void CKestraView::OnLoadFinished(const std::string& report) {
  loading_.Report(report);
  PlaceReportButtons();
  QString text = FromEngine(loading_.Text());
  text.remove('\r');
  reportPane_->ShowReport(text, painter_.Font(DisplayFonts::kNormal), reportPane_->geometry());
  FollowHintSituation();
  okButton_->show();
  statusButton_->show();
  okButton_->setFocus();
  update();
}

void CKestraView::PlaceReportButtons() {
  const int headingHeight = QFontMetrics(painter_.Font(DisplayFonts::kLarge)).height();
  const LoadingProgress::ReportLayout l = LoadingProgress::LayOutReport(width(), height(), dotsPerInch_, headingHeight);
  auto rect = [](const LabelBox& b) { return QRect(b.x, b.y, b.width, b.height); };
  okButton_->setGeometry(rect(l.okButton));
  statusButton_->setGeometry(rect(l.statusButton));
  reportPane_->setGeometry(rect(l.text));
}

void CKestraView::AcknowledgeLoad() {
  if (loading_.ViewReady()) return;
  okButton_->hide();
  statusButton_->hide();
  reportPane_->hide();
  loading_.Acknowledge();
  FollowHintSituation();  // "The databases are loading" goes with the loading
  timer_.start(kTickMs);
  if (std::string error = doc_.ResolvePlanEntries(false); !error.empty()) ShowError(error);
  if (window() && !window()->isActiveWindow()) window()->activateWindow();
  ShowHint(strings::kHintLoadAcknowledged);
  setFocus();
  emit Ready();
  emit CommandStatesChanged();
  update();
}

void CKestraView::OpenLoadStatusFile() {
  // Without a text viewer the pilot learns where the file is, as with the help page.
  const std::string path = DataFolder(true) + "kestra load status.txt";
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path.c_str()))))
    ShowError(FormatString(strings::kLoadReportNoViewer, path));
}

void CKestraView::OpenHelp() {
  std::optional<std::string> path = HelpFilePath();
  if (!path) {
    ShowError(FormatString(strings::kHelpMissing, kHelpFileName));
    return;
  }
  // Without a browser (or a desktop that can open .htm files) the pilot still learns where the
  // page is.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(path->c_str()))))
    ShowError(FormatString(strings::kHelpNoBrowser, *path));
}

void CKestraView::OnTick() {
  // Whatever path the tick takes, the next one is scheduled only when it is over.
  struct Restart {
    QTimer& timer;
    ~Restart() { timer.start(kTickMs); }
  } restart{timer_};
  timer_.stop();
  // Attitude sentences reach the library only while its page is on screen.
  doc_.SetAttitudePageShown(loading_.ViewReady() && pages_.CurrentPage() == kPageVanta && !adapter_.EditMode());
  tick_.Run();
  // Evaluated here rather than in the paint: a runway that cannot be used says so in a
  // message box, which must not open inside a paint.
  if (!tick_.Paused()) approachActive_ = doc_.ApproachGuidanceActive();
  SyncLabels();
  emit Ticked();
}

const QImage& CKestraView::RenderSurface() {
  ++paintCount_;
  FollowHintSituation();
  QSize size = this->size().expandedTo(QSize(1, 1));
  if (surface_.size() != size) surface_ = QImage(size, QImage::Format_RGB32);
  QPainter p(&surface_);
  if (!loading_.ViewReady()) {
    painter_.DrawLoading(p, size, loading_, dotsPerInch_);
    return surface_;
  }
  std::string status = doc_.ConnectionStatus(portScanning_);
  if (!doc_.SimulatorOn() && doc_.Supervisor().AwaitingReceiver() && !status.empty()) {
    painter_.DrawStatus(p, size, ReadSky(doc_, status));
    return surface_;
  }
  alarms_.StartTimedAlarmsOnce(clock_.Now());
  map_->KeepClear(std::exchange(overDrawn_, {}));
  if (panel_ && !adapter_.EditMode()) {
    // A list panel is the whole picture.
    p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    panel_->Draw(p);
    return surface_;
  }
  DrawRunningPage(p, status);
  if (!adapter_.EditMode() && pages_.CurrentPage() != kPageSatellite) DrawNavData(p);
  // A receiver that only estimates its position, or plays its own demonstration, says so over
  // every page for as long as it does.
  if (!doc_.SimulatorOn()) painter_.DrawReceiverFlag(p, size, std::string(ReceiverModeFlag(doc_.Fix().Mode())));
  return surface_;
}

void CKestraView::DrawRunningPage(QPainter& p, const std::string& status) {
  const Tick now = clock_.Now();
  const int page = pages_.CurrentPage() < 0 ? pages_.DefaultPage() : pages_.CurrentPage();
  const bool mapPage = page == kPageMap || page == kPageMapHsi || page == kPageEfis || page == kPageNorthUp;
  if (adapter_.EditMode()) {
    if (!map_->Draw(p, geometry_, kPageNorthUp, pages_.CurrentRange(), doc_.CurrentPosition(), kNoAngle, false))
      painter_.DrawPageBase(p, geometry_, kPageNorthUp);
    DrawMapOverlays(p, geometry_, false, kPageNorthUp, status);
    ShowHint(strings::kHintEditMode);
    return;
  }
  std::string warning = alarms_.WarningText(now, paintCount_, gear_);
  if (!warning.empty()) {
    painter_.DrawWarning(p, surface_.size(), warning);
    return;
  }
  if (page == kPageVanta) {
    DrawAttitudePage(p);
    DrawAlarm0Box(p, false);
    return;
  }
  const double track = tick_.Track() == kNoAngle ? kNoAngle : doc_.TrueFromMagnetic(tick_.Track());
  // While the approach guidance is active every page but the attitude page shows the map
  // centred on the page's middle under the approach needles.
  const bool approach = approachActive_;
  if (page == kPageSatellite && !approach) {
    PageCanvas canvas{p, surface_};
    canvas.geometry = geometry_;
    canvas.page = page;
    canvas.linkStatus = status;
    satellitePage_.Draw(canvas);
    alarm0Box_ = QRect();
    return;
  }
  PageGeometry drawn = geometry_;
  if (approach) drawn.centreY = drawn.height / 2;
  const int mapPageShown = approach && !mapPage ? kPageMap : page;
  const bool mapDrawn = (mapPage || approach) &&
                        map_->Draw(p, drawn, mapPageShown, pages_.CurrentRange(), tick_.Position(), track, approach);
  if (!mapDrawn) {
    if (page == kPageHsi) p.fillRect(QRect(0, 0, drawn.width, drawn.height), SchemeColor(colors_, "map.background"));
    else painter_.DrawPageBase(p, drawn, page);
  }
  if (mapDrawn || page == kPageHsi) {
    instruments_.DrawOver(p, page, drawn,
                          ReadInstruments(doc_, doc_.Approach(), tick_.Position(), tick_.Track(), approach, drawn.unit));
    for (const PixelRect& box : instruments_.NumeralBoxes(page, tick_.Track(), approach)) overDrawn_.push_back(box);
  }
  if (page == kPageMap && !approach) {
    const PixelRect size = instruments_.Painter().TrackBoxAt(drawn.centreX, 0);
    const MapTrackBox box = MapTrackBoxAt(drawn.centreX, size.Width() / 2, size.Height(), dotsPerInch_);
    overlayPainter_.DrawMapTrackBox(p, box, TrackBoxText(tick_.Track()));
    overDrawn_.push_back(box.box);
  }
  if (mapPage || page == kPageHsi || approach) DrawMapOverlays(p, drawn, approach, mapPageShown, status);
  if (mapPage) {
    // The marks' places stay clear of the map's labels while they blink.
    if (doc_.SimulatorOn()) overDrawn_.push_back(painter_.SimModeBox(geometry_));
    if (doc_.SimulatorOn() && (paintCount_ & 3) != 0) painter_.DrawSimMode(p, surface_, geometry_);
    // Steady, not blinking: expired data stays expired.
    if (NavDatabase* database = doc_.Database(); database && database->BinarySet().AnyFileExpired())
      overDrawn_.push_back(painter_.DrawExpiredMark(p, surface_));
    ShowHint(strings::kHintMapPage);
  }
  DrawAlarm0Box(p, mapPage && doc_.SimulatorOn());
}

void CKestraView::DrawAlarm0Box(QPainter& p, bool belowSimMode) {
  // The box is measured on the text of an even paint, so it keeps its rectangle while a due
  // message blinks.
  const Tick now = clock_.Now();
  const std::string text = alarms_.Alarm0Text(now, 0);
  const bool shown = !alarms_.Alarm0Text(now, paintCount_).empty();
  alarm0Box_ = painter_.DrawAlarm0Box(p, surface_.size(), text, shown, PagePainter::Alarm0BoxTop(belowSimMode));
}

void CKestraView::DrawNavData(QPainter& p) {
  const NavBoxMetrics metrics = navPainter_.Metrics(geometry_.width);
  const std::vector<NavBox> boxes = navData_.Compose(metrics, geometry_.width, geometry_.height / 2 + 40, clock_.Now());
  navPainter_.Draw(p, metrics, boxes);
  for (const NavBox& box : boxes) overDrawn_.push_back(box.rect);
}

void CKestraView::DrawMapOverlays(QPainter& p, const PageGeometry& g, bool approach, int page,
                                  const std::string& status) {
  const QSize pageSize(g.width, g.height);
  if (adapter_.EditMode()) {
    overlayPainter_.DrawNorthArrow(p, NorthArrowAt(g.width, doc_.CurrentTrack()));
  } else {
    const bool northUp = page == kPageNorthUp && !approach;
    const double track = tick_.Track();
    const int trueTrack = track == kNoAngle ? 0 : RoundHalfAway(doc_.TrueFromMagnetic(track));
    const AircraftFigure aircraft =
        AircraftSymbol({g.centreX, g.centreY}, pages_.CurrentRange(), dotsPerInch_, northUp, trueTrack, approach);
    overlayPainter_.DrawAircraft(p, aircraft);
    overDrawn_.push_back(FigureBox(aircraft));
    // On a page turned with the track, where north lies.
    if (!northUp && track != kNoAngle) {
      const NorthArrow arrow = NorthArrowAt(g.width, trueTrack, PagePainter::kSimModeBand + 30);
      overlayPainter_.DrawNorthArrow(p, arrow);
      overDrawn_.push_back({g.width - 60, PagePainter::kSimModeBand, g.width, PagePainter::kSimModeBand + 60});
    }
    if (diagram_) {
      overlayPainter_.DrawDiagram(p, *diagram_);
      overDrawn_.push_back(diagram_->TitleRect());
      for (const PixelRect& r : diagram_->LabelRects()) overDrawn_.push_back(r);
      ShowHint(strings::kApproachHint);
    }
    if (!dmeList_.empty()) {
      std::vector<std::string> texts;
      const GeoPoint here = doc_.CurrentPosition();
      for (const std::string& entry : dmeList_) {
        bool radial = false;
        const NavRecord* record = doc_.LookupRecord(DmeLabels::KeyOf(entry, radial));
        if (!record || !here.IsValid()) continue;
        texts.push_back(DmeLabels::Text(record->GetKey(true), radial, DistanceNm(record->position, here),
                                        doc_.TrackMagnetic(BearingDeg(record->position, here)),
                                        doc_.Options().Unit()));
      }
      dmeLabelHeight_ = overlayPainter_.DrawDmeLabels(p, pageSize, texts);
      for (size_t row = 0; row < texts.size(); ++row)
        overDrawn_.push_back(DmeLabels::ClickRect(static_cast<int>(row), dmeLabelHeight_, g.width, g.height));
      ShowHint(strings::kHintDmeLabels);
    }
  }
  if (selectedRecord_) {
    std::string distance;
    const GeoPoint here = doc_.CurrentPosition();
    if (here.IsValid()) {
      std::string unit;
      const double shown = ToDisplayUnit(DistanceNm(here, selectedRecord_->position), doc_.Options().Unit(), &unit);
      char text[48];
      std::snprintf(text, sizeof text, "%.1f %s", shown, unit.c_str());
      distance = text;
    }
    const bool edit = adapter_.EditMode();
    infoBox_ = overlayPainter_.DrawInfoBox(p, *selectedRecord_, labelPoint_, pageSize, edit,
                                           edit && doc_.IsInPlan(selectedRecord_->GetKey(false)), distance);
    overDrawn_.push_back(infoBox_.box);
    ShowHint(edit ? strings::kHintInfoBoxEdit : strings::kHintInfoBox);
  }
  // The receiver lost after the first fix: its status blinks over the page.
  if ((paintCount_ & 1) == 0 && !status.empty()) overlayPainter_.DrawStatus(p, pageSize, status);
}

void CKestraView::SelectMapLabel(const MapLabelTap& tap) {
  const NavRecord* record = doc_.LookupRecord(tap.key);
  if (!record) return;
  selectedRecord_ = record->Clone();
  labelPoint_ = {tap.x, tap.y};
  if (adapter_.EditMode()) doc_.SelectInPlan(selectedRecord_->GetKey(false));  // the plan's cursor follows
  infoBox_ = {};
  update();
}

void CKestraView::OpenAirportDiagram(const std::string& airportKey) {
  const NavRecord* record = doc_.LookupRecord(airportKey);
  if (!record || (record->GetType() & kTypeAirportBit) == 0) return;
  if (diagram_ && diagram_->AirportKey() == record->GetKey(false)) return;
  const auto& airport = static_cast<const AirportRecord&>(*record);
  NavDatabase* database = doc_.Database();
  std::unique_ptr<AirportDetails> details = database ? database->FindAirportDetails(airport.airportId, false) : nullptr;
  const AirportDetails none;
  diagram_ = std::make_unique<AirportDiagram>(record->GetKey(false), details ? *details : none, airport.elevation);
  LayOutDiagram();
  update();
}

void CKestraView::LayOutDiagram() {
  // Right of the nav-data column and above the band of the message and hint labels, which
  // would otherwise cover it.
  const int left = NavDataFields::kMargin + navPainter_.Metrics(geometry_.width).boxWidth + 10;
  if (diagram_) diagram_->Layout(overlayPainter_.DiagramMeasure(), left, geometry_.height - kLabelBand);
}

void CKestraView::CloseAirportDiagram() {
  if (diagram_) update();
  diagram_.reset();
  doc_.Approach().DropRunway();  // the runway chosen in it goes with it
}

bool CKestraView::ClickOverlays(QPoint at) {
  const int x = at.x();
  const int y = at.y();
  if (selectedRecord_) {
    const InfoBoxHit hit = InfoBox::HitTest(infoBox_, x, y);
    if (hit != InfoBoxHit::kOutside) {
      const std::unique_ptr<NavRecord> record = std::move(selectedRecord_);
      infoBox_ = {};
      const std::string key = record->GetKey(false);
      if (hit == InfoBoxHit::kAction) {
        if (adapter_.EditMode()) {
          if (doc_.IsInPlan(key)) doc_.RemoveFromPlan(key);
          else doc_.AppendToPlan(key);
        } else if (std::string error = NavigateTo(key, "", kNoAltitude); !error.empty()) {
          ShowError(error);
        }
      } else if (hit == InfoBoxHit::kInfo) {
        if (dialogHooks_.airportInfo) dialogHooks_.airportInfo(key);
      } else if (hit == InfoBoxHit::kDiagram) {
        tick_.SetDismissedAirport({});
        if (std::string error = NavigateTo(key, "", kNoAltitude); !error.empty()) ShowError(error);
        OpenAirportDiagram(key);
      } else if (hit == InfoBoxHit::kDme) {
        dmeList_.push_back(key);
      }
      emit CommandStatesChanged();
      update();
      return true;
    }
  }
  if (alarm0Box_.contains(at) && alarms_.ClickAlarm0(clock_.Now())) {
    update();
    return true;
  }
  if (adapter_.EditMode()) return false;
  if (diagram_ && !selectedRecord_ && diagram_->HitTest(x, y)) {
    SelectDiagramRunway(diagram_->AirportKey(), AirportDiagram::EndName(diagram_->ClickedLabel()));
    return true;
  }
  if (diagram_ && diagram_->TitleHit(x, y)) {
    tick_.SetDismissedAirport(diagram_->AirportKey());
    CloseAirportDiagram();
    return true;
  }
  const PixelRect& alt = navData_.AltBoxRect();
  if (Contains(alt, x, y)) {
    QTimer::singleShot(0, this, &CKestraView::ShowAltitudeDialog);
    return true;
  }
  for (size_t i = 0; i < dmeList_.size(); ++i) {
    if (Contains(DmeLabels::ClickRect(static_cast<int>(i), dmeLabelHeight_, geometry_.width, geometry_.height), x, y)) {
      DmeLabels::Toggle(dmeList_, i);
      update();
      return true;
    }
  }
  return false;
}

void CKestraView::SelectDiagramRunway(const std::string& airport, const std::string& end) {
  doc_.ShowAirportLayer();
  if (!doc_.SelectApproachRunway(airport, end, true)) {
    // No extension for this end (the approach guide has said so): the airport itself, with
    // the runway's heading as the course.
    double course = kNoAngle;
    NavDatabase* database = doc_.Database();
    const NavRecord* record = doc_.LookupRecord(airport);
    if (database && record && (record->GetType() & kTypeAirportBit) != 0) {
      auto details = database->FindAirportDetails(static_cast<const AirportRecord*>(record)->airportId, false);
      const RunwayRecord* runway = details ? details->FindRunway(end) : nullptr;
      if (runway) course = runway->EndHeading(runway->highEndIdent == end);
    }
    int number = 0;
    if (course == kNoAngle && std::sscanf(end.c_str(), "%d", &number) == 1 && number >= 0 && number <= 36)
      course = number * 10;
    ShowGotoDialog(airport, course);
  }
  update();
}

void CKestraView::ShowAltitudeDialog() {
  const int shown = doc_.Altitude();
  if (shown == kNoAltitude) return;
  const bool metres = doc_.Options().altUnit == 1;
  const int correction = doc_.AltitudeCorrection();
  const int uncorrected = correction == kNoAltCorrection ? shown : shown - correction;
  AltitudeDialog dialog(AltitudeShown(shown, metres), metres, navData_.AltPromptEnabled(), navData_.AltPromptMinutes(),
                        this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  navData_.SetAltPrompt(dialog.AdjustEnabled(), dialog.Minutes(), clock_.Now());
  doc_.SetAltitudeCorrection(
      AltitudeCorrectionFor(dialog.Altitude(), metres, uncorrected, shown, dialog.AdjustEnabled()));
  navData_.Update(ReadNavData(doc_, tick_.NewFix()), false);
  update();
}

void CKestraView::UpdateNavData() { navData_.Update(ReadNavData(doc_, tick_.NewFix()), false); }

void CKestraView::DrawAttitudePage(QPainter& p) {
  const bool approach = approachActive_;
  const double xtk = AttitudeCrossTrackNm(approach, doc_.SignedCrossTrack(), doc_.Outputs().courseDeviationDeg);
  attitudePage_.Draw(p, surface_, doc_.AttitudeModule(), painter_.Font(DisplayFonts::kNormal), xtk, approach,
                     doc_.Options().Unit());
}

void CKestraView::CheckVantaAlive() {
  if (VantaModule* module = doc_.AttitudeModule()) module->CheckAlive();
}

void CKestraView::paintEvent(QPaintEvent*) {
  const QImage& surface = RenderSurface();
  QPainter p(this);
  p.drawImage(0, 0, surface);  // the one transfer of the paint
}

void CKestraView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  pages_.RecalcLayout();
  if (panel_) panel_->CreateFonts(size());
  if (okButton_->isVisible()) PlaceReportButtons();
  SyncLabels();
}

// --- labels -------------------------------------------------------------------------------

void CKestraView::ShowMessage(const std::string& text, bool append) {
  messages_.Show(text, append);
  SyncLabels();
}

void CKestraView::ShowHint(int stringId) {
  if (hints_.Show(stringId)) SyncLabels();
}

void CKestraView::ShowLayerToast(const std::string& text) {
  messages_.ShowToast(text);
  SyncLabels();
}

void CKestraView::FollowHintSituation() {
  const int page = pages_.CurrentPage() < 0 ? pages_.DefaultPage() : pages_.CurrentPage();
  HintLabel::Situation situation;
  situation.loading = !loading_.ViewReady() && !loading_.ShowingReport();  // the report ends it
  situation.editMode = adapter_.EditMode();
  situation.mapPage = MapPageRenderer::IsMapPage(page);
  situation.flightPlanPage = page == kPageFlightPlan && panel_;
  situation.nearestPage = page == kPageNearest && panel_;
  if (hints_.Follow(situation)) SyncLabels();
}

void CKestraView::SyncLabels() {
  std::optional<LabelBox> message;
  if (messages_.Visible() && !messages_.Text().empty()) {
    QString text = FromEngine(messages_.Text());
    QFontMetrics metrics(messageLine_->font());
    QRect bounds = metrics.boundingRect(QRect(0, 0, 10000, 10000), 0, text);
    LabelBox box = messages_.Place(bounds.width(), bounds.height(), height());
    messageLine_->setText(text);
    messageLine_->setGeometry(box.x, box.y, box.width, box.height);
    messageLine_->show();
    messageLine_->raise();
    message = box;
  } else {
    messageLine_->hide();
  }
  if (hints_.Visible() && !hints_.Text().empty()) {
    QString text = FromEngine(hints_.Text());
    QFontMetrics metrics(hintLine_->font());
    const HintLabel::Measure measure = [&](int limit) {
      // The padding is inside the limit, so the padded label stays within it.
      QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, limit - 2 * kHintPadding), 10000),
                                          Qt::TextWordWrap, text);
      return std::pair<int, int>{bounds.width() + 2 * kHintPadding, bounds.height()};
    };
    LabelBox box = HintLabel::PlaceClear(width(), height(), HintKeepOut(), measure);
    hintLine_->setText(text);
    // The label's own layout decides the height it needs for the width measured (its line
    // breaks may differ by a pixel or two from the measurement), so nothing is cut off.
    const int needed = hintLine_->heightForWidth(box.width);
    if (needed > box.height) {
      box.y -= needed - box.height;
      box.height = needed;
    }
    if (message) box = HintLabel::ClearOf(box, *message);
    hintLine_->setGeometry(box.x, box.y, box.width, box.height);
    hintLine_->show();
    hintLine_->raise();
  } else {
    hintLine_->hide();
  }
}

std::vector<LabelBox> CKestraView::HintKeepOut() const {
  std::vector<LabelBox> keepOut;
  const int page = pages_.CurrentPage() < 0 ? pages_.DefaultPage() : pages_.CurrentPage();
  if (page == kPageVanta) {
    if (const QRect reset = attitudePage_.ResetRect(); !reset.isEmpty()) {
      keepOut.push_back({reset.x(), reset.y(), reset.width(), reset.height()});
      // The cross-track scale and its needle above the page's bottom.
      if (const AttitudeOverlay& overlay = attitudePage_.Overlay(); overlay.hasCrossTrack && !overlay.scale.empty()) {
        QRect scale;
        for (const AttitudeOverlay::Line& line : overlay.scale)
          scale |= QRect(QPoint(std::min(line.x1, line.x2), std::min(line.y1, line.y2)),
                         QPoint(std::max(line.x1, line.x2), std::max(line.y1, line.y2)));
        const AttitudeOverlay::Line& n = overlay.needle;
        scale |= QRect(QPoint(std::min(n.x1, n.x2), std::min(n.y1, n.y2)), QPoint(std::max(n.x1, n.x2), std::max(n.y1, n.y2)));
        scale.adjust(-n.width, -n.width, n.width, n.width);
        keepOut.push_back({scale.x(), scale.y(), scale.width(), scale.height()});
      }
    }
  } else if ((page == kPageHsi || page == kPageMapHsi) && !approachActive_ && !adapter_.EditMode()) {
    const HsiGeometry& hsi = instruments_.Hsi().Geometry();
    const int r = hsi.RoseRadius();
    keepOut.push_back({hsi.Centre().x - r, hsi.Centre().y - r, 2 * r, 2 * r});
  }
  // The airport diagram's buttons are what the approach hint asks the pilot to press.
  if (diagram_) {
    PixelRect all = diagram_->TitleRect();
    for (const PixelRect& label : diagram_->LabelRects()) {
      all.left = std::min(all.left, label.left);
      all.top = std::min(all.top, label.top);
      all.right = std::max(all.right, label.right);
      all.bottom = std::max(all.bottom, label.bottom);
    }
    keepOut.push_back({all.left, all.top, all.Width(), all.Height()});
  }
  return keepOut;
}

bool CKestraView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == messageLine_) {
      messages_.Hide();
      SyncLabels();
      return true;
    }
    if (watched == hintLine_) {
      hints_.Hide();
      SyncLabels();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- navigation and edit mode ---------------------------------------------------------------

std::string CKestraView::NavigateTo(const std::string& key, const std::string& obsText, int altitude) {
  if (adapter_.EditMode()) {
    if (key.empty()) return {};
    const NavRecord* record = doc_.LookupRecord(key);
    if (!record) return LoadString(strings::kNotFound);
    doc_.RevealRecord(*record);
    tick_.SetPosition(doc_.CurrentPosition());
    update();
    return {};
  }
  CloseAirportDiagram();
  return doc_.DirectTo(key, obsText, altitude);
}

void CKestraView::EditModeChanged(bool on) {
  if (on) {
    pages_.EnterEditMode();
  } else {
    pages_.LeaveEditMode();
  }
  emit CommandStatesChanged();
  update();
}

void CKestraView::ShowError(const std::string& text) {
  if (quiet_) {
    std::fprintf(stderr, "%s: %s\n", LoadString(strings::kError).c_str(), text.c_str());
    return;
  }
  QMessageBox box(QMessageBox::Critical, FromEngine(LoadString(strings::kError)), FromEngine(text), QMessageBox::Ok,
                  this);
  TickPause pause(tick_);
  box.exec();
}

int CKestraView::RunModal(QDialog& dialog) {
  TickPause pause(tick_);
  return dialog.exec();
}

// --- input --------------------------------------------------------------------------------

void CKestraView::PanMap(int dx, int dy) {
  double east = 0;
  double north = 0;
  KeyRouter::PanOffsetRadians(dx, dy, pages_.CurrentRange(), geometry_.width, east, north);
  doc_.MoveEditCursor(east, north);
  tick_.SetPosition(doc_.CurrentPosition());
  repaint();  // at once, so a drag shows one picture per move
}

void CKestraView::OnDirectionKey(int command) {
  kestra::DirectionKey key = command == cmd::kUp ? kKeyUp : command == cmd::kDown ? kKeyDown : command == cmd::kTurnLeft ? kKeyLeft : kKeyRight;
  KeyContext context;
  context.listPanel = HasListPanel();
  context.editMode = adapter_.EditMode();
  context.simulatorOn = doc_.SimulatorOn();
  context.pageWidth = geometry_.width;
  context.pageHeight = geometry_.height;
  KeyAction action = KeyRouter::Route(key, context, alarms_, gear_, clock_.Now());
  switch (action.kind) {
    case KeyAction::kAcknowledged: update(); break;
    case KeyAction::kPanelKey:
      if (panel_ && panel_->OnKey(action.panelKey)) update();
      break;
    case KeyAction::kPanMap:
      PanMap(action.panX, action.panY);
      doc_.SetEditCentre(tick_.Position());
      break;
    case KeyAction::kNextWaypoint:
    case KeyAction::kPreviousWaypoint:
    case KeyAction::kSimulatorTurnLeft:
    case KeyAction::kSimulatorTurnRight:
      doc_.OnCommand(command);
      break;
    case KeyAction::kZoomOut: pages_.ZoomOut(); break;
    case KeyAction::kZoomIn: pages_.ZoomIn(); break;
  }
}

bool CKestraView::NearPageEdge(QPoint point) const {
  return point.x() < 50 || point.y() < 50 || point.x() >= geometry_.width - 50 || point.y() >= geometry_.height - 50;
}

void CKestraView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && loading_.ViewReady() && adapter_.EditMode() &&
      NearPageEdge(event->position().toPoint())) {
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    setCursor(Qt::ClosedHandCursor);
  }
  QWidget::mousePressEvent(event);
}

void CKestraView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (dragging_) {
    // The document places its cursor at the edit centre plus the offset, and the centre moves
    // only when the drag ends: each move hands on the whole offset from the drag start.
    PanMap(at.x() - dragStart_.x(), dragStart_.y() - at.y());
    return;
  }
  if (adapter_.EditMode() && NearPageEdge(at)) setCursor(Qt::OpenHandCursor);
  else if (alarm0Box_.contains(at)) setCursor(Qt::PointingHandCursor);
  else unsetCursor();
}

void CKestraView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && loading_.ViewReady()) map_->ShowContextMenu(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !loading_.ViewReady()) return;
  const QPoint at = event->position().toPoint();
  const Tick now = clock_.Now();
  if (alarms_.AcknowledgeAlarm(now, gear_)) {
    update();
    return;
  }
  if (dragging_) {
    dragging_ = false;
    unsetCursor();
    doc_.SetEditCentre(tick_.Position());
    return;
  }
  if (panel_ && !adapter_.EditMode()) {
    // A picked row is highlighted; a row the panel accepts opens the go-to dialog for it.
    if (panel_->OnClick(0, static_cast<int>(at.x()), static_cast<int>(at.y()))) {
      const ActiveLeg leg = doc_.Leg();
      ShowGotoDialog(leg.activeKey, leg.obsCourseMag);
    }
    update();
    return;
  }
  // The attitude page takes no other click than its RESET.
  if (pages_.CurrentPage() == kPageVanta && !adapter_.EditMode()) {
    if (attitudePage_.InResetArea(at)) {
      TickPause pause(tick_);  // a failure is told in a message box
      doc_.ResetAttitudeModule();
    }
    return;
  }
  if (ClickOverlays(at)) return;
  // Anything else is a click on the map: its labels answer.
  const int page = pages_.CurrentPage() < 0 ? pages_.DefaultPage() : pages_.CurrentPage();
  if (adapter_.EditMode() || MapPageRenderer::IsMapPage(page)) map_->HitTest(at.x(), at.y());
}

void CKestraView::ShowAirspaceInfo(const std::string& text) {
  if (quiet_) {
    std::fprintf(stderr, "%s: %s\n", kAirspaceInfoTitle, text.c_str());
    return;
  }
  QMessageBox box(QMessageBox::Information, kAirspaceInfoTitle, FromEngine(text), QMessageBox::Ok, this);
  RunModal(box);
}

// --- commands -----------------------------------------------------------------------------

ViewCommandState CKestraView::CommandState() const {
  ViewCommandState s;
  s.viewReady = loading_.ViewReady();
  s.hasFix = doc_.HasFix(false) != 0;
  s.receiverConnected = doc_.Supervisor().ConnectedOnce();
  s.editMode = adapter_.EditMode();
  s.simulatorOn = doc_.SimulatorOn();
  s.vantaConnected = adapter_.VantaConnected();
  s.directToActive = doc_.Leg().directToActive;
  s.airportDiagramShown = AirportDiagramShown();
  auto& layers = doc_.Layers();
  s.airportsShown = layers.IsLayerShown(MapLayerSelection::Layer::kAirport);
  s.vorsShown = layers.IsLayerShown(MapLayerSelection::Layer::kVor);
  s.ndbsShown = layers.IsLayerShown(MapLayerSelection::Layer::kNdb);
  s.fixesShown = layers.IsLayerShown(MapLayerSelection::Layer::kFix);
  s.page = pages_.CurrentPage();
  return s;
}

bool CKestraView::HandlesCommand(int command) const {
  switch (command) {
    case cmd::kZoomIn: case cmd::kZoomOut: case cmd::kNextPage: case cmd::kVantaPage: case cmd::kEnter:
    case cmd::kNearestPage: case cmd::kFlightPlanPage:
    case cmd::kTurnLeft: case cmd::kTurnRight: case cmd::kUp: case cmd::kDown: case cmd::kResumeNav:
    case cmd::kEditMode: case cmd::kSimulator: case cmd::kSetAlarm: case cmd::kHelp: case view_cmd::kHelpIndex:
    case cmd::kGoTo:
      return true;
    default:
      return false;
  }
}

bool CKestraView::UpdateCommand(int command, CommandUi& ui) {
  switch (command) {
    // Their pages and dialogs are not part of this program yet.
    case cmd::kCreateFix:
      ui.enabled = false;
      return true;
    case cmd::kGoTo:
      ui.enabled = loading_.ViewReady() && ViewCommandStatus(command, CommandState()).enabled;
      ui.text = LoadString(adapter_.EditMode() ? strings::kFindTitle : strings::kGotoTitle);
      return true;
    case cmd::kZoomIn: case cmd::kZoomOut: case cmd::kNextPage: case cmd::kVantaPage: case cmd::kResumeNav:
    case cmd::kNearestPage: case cmd::kFlightPlanPage:
    case cmd::kEditMode: case cmd::kSimulator: case cmd::kSetAlarm: case cmd::kAirportLayer: case cmd::kVorLayer:
    case cmd::kNdbLayer: case cmd::kFixLayer: case cmd::kPlanClear: case cmd::kPlanOpen: case cmd::kEnterRoute: {
      CommandStatus status = ViewCommandStatus(command, CommandState());
      ui.enabled = status.enabled;
      ui.checked = status.checked;
      return true;
    }
    default:
      return false;
  }
}

bool CKestraView::OnCommand(int command) {
  // Return on the load report is its OK: the keys are the window's shortcuts, so the report's
  // button never sees the key itself.
  if (command == cmd::kEnter && loading_.ShowingReport()) {
    AcknowledgeLoad();
    return true;
  }
  switch (command) {
    case cmd::kZoomIn: pages_.ZoomIn(); break;
    case cmd::kZoomOut: pages_.ZoomOut(); break;
    case cmd::kNextPage: pages_.NextPage(); break;
    case cmd::kVantaPage:
      if (adapter_.VantaConnected() && !adapter_.EditMode()) pages_.SetPage(kPageVanta);
      break;
    case cmd::kEnter: ActOnPanelSelection(); break;
    case cmd::kNearestPage: case cmd::kFlightPlanPage:
      if (!adapter_.EditMode()) pages_.SetPage(command == cmd::kNearestPage ? kPageNearest : kPageFlightPlan);
      break;
    case cmd::kTurnLeft: case cmd::kTurnRight: case cmd::kUp: case cmd::kDown: OnDirectionKey(command); break;
    case cmd::kResumeNav:
      if (std::string error = NavigateTo("", "", kNoAltitude); !error.empty()) ShowError(error);
      break;
    case cmd::kEditMode: doc_.ToggleEditMode(); break;
    case cmd::kSimulator:
      doc_.ToggleSimulator();
      navData_.Update(ReadNavData(doc_, tick_.NewFix()), true);
      pages_.SetPage(pages_.DefaultPage());
      break;
    case cmd::kSetAlarm: {
      AlarmDialog dialog(alarms_, clock_, this);
      RunModal(dialog);
      break;
    }
    case cmd::kHelp: case view_cmd::kHelpIndex: OpenHelp(); break;
    case cmd::kGoTo: {
      const ActiveLeg leg = doc_.Leg();
      ShowGotoDialog(leg.activeKey, leg.obsCourseMag);
      break;
    }
    default: return false;
  }
  SyncLabels();
  emit CommandStatesChanged();
  update();
  return true;
}

// --- PageHost -----------------------------------------------------------------------------

void CKestraView::PageArea(int& width, int& height) const {
  width = this->width();
  height = this->height();
}

void CKestraView::LayoutChanged(const PageGeometry& geometry) {
  geometry_ = geometry;
  LayOutDiagram();
  instruments_.LayoutChanged(geometry, pages_.CurrentPage());
}

void CKestraView::UpdateHsi(double track, bool toHsi) {
  if (toHsi) instruments_.SetHsiValues(ReadHsiValues(doc_, track));
}

void CKestraView::RangeChanged(int) { update(); }

void CKestraView::OpenPanel(int page) {
  if (page == kPageNearest) panel_ = std::make_unique<NearestPage>(page, *this, size());
  else if (page == kPageFlightPlan) panel_ = std::make_unique<FlightPlanPage>(page, *this, size());
  update();
}

void CKestraView::ClosePanel() {
  if (panel_) update();
  panel_.reset();
}

void CKestraView::InvalidatePanel() {
  if (!panel_) return;
  const QRect dirty = panel_->GetDirtyRect();
  if (!dirty.isEmpty()) update(dirty);
}

void CKestraView::ActOnPanelSelection() {
  if (!panel_) return;
  // Enter in a panel's own control (the runway length) ends the typing; it does not fly.
  if (QWidget* focused = QApplication::focusWidget(); focused && focused != this && isAncestorOf(focused)) {
    setFocus();
    return;
  }
  int extra = kNoAltitude;
  const std::string key = panel_->GetSelection(extra);
  std::string error = pages_.ActOnSelection(
      key, extra, [this](const std::string& k, const std::string& obs, int altitude) { return NavigateTo(k, obs, altitude); });
  if (!error.empty()) ShowError(error);
}

void CKestraView::ShowGotoDialog(const std::string& startKey, double obsCourse) {
  TickPause pause(tick_);
  GotoForm form(doc_);
  std::string key = startKey;
  int altitude = doc_.Leg().vnavTargetAlt;
  const int panelPage = panel_ ? pages_.CurrentPage() : -1;
  if (panel_) {
    // The picked row of a list page is what the pilot means.
    key = panel_->GetSelection(altitude);
    if (key.empty()) return;
  }
  form.Prepare(key, obsCourse, altitude, adapter_.EditMode());
  GotoDialog::Services services;
  services.findByName = dialogHooks_.findByName;
  services.showError = [this](const std::string& text) { ShowError(text); };
  GotoDialog dialog(form, services, this);
  const int result = dialog.exec();
  if (result == QDialog::Accepted) {
    if (std::string error = NavigateTo(form.key, form.radialText, form.AltitudeFt()); !error.empty()) {
      ShowError(error);
    } else if (panelPage == kPageFlightPlan || panelPage == kPageNearest) {
      pages_.SetPage(panelPage);  // the list page toggles back to the page before it
    }
  } else if (result == GotoDialog::kInfoResult) {
    if (dialogHooks_.airportInfo) dialogHooks_.airportInfo("a." + form.identText);
  } else if (result == GotoDialog::kDmeResult) {
    const NavRecord* record = form.key.empty() ? nullptr : doc_.LookupRecord(form.key);
    if (!record) ShowError(LoadString(strings::kNotFound));
    else dmeList_.push_back(record->GetKey(false));
  }
  emit CommandStatesChanged();
  update();
}

std::vector<RouteRow> CKestraView::RemainingRoute() const {
  std::vector<RouteRow> rows;
  doc_.RemainingRoute(&rows);
  return rows;
}

bool CKestraView::ProjectFromCentre(const GeoPoint& point, int rangeNm, double& dx, double& dy) const {
  const GeoPoint& from = tick_.Position();
  if (!from.IsValid() || !point.IsValid() || rangeNm <= 0) return false;
  double rotation = 0;
  if (pages_.CurrentPage() != kPageNorthUp) {
    if (tick_.Track() == kNoAngle) return false;
    rotation = doc_.TrueFromMagnetic(tick_.Track());
  }
  const double k = PixelsPerNm(geometry_, rangeNm);
  const double distance = DistanceNm(from, point);
  const double bearing = (BearingDeg(from, point) - rotation) * kPi / 180.0;
  dx = distance * k * std::sin(bearing);
  dy = distance * k * std::cos(bearing);
  return true;
}

}  // namespace kestra
