/*
 * Runs the moving-map window: it draws the pages into an off-screen image, drives the periodic
 * tick and turns clicks, keys and commands into changes of the document or the page. Life starts
 * with StartUp and the load report; AcknowledgeLoad starts the timer, and from then on each OnTick
 * schedules the next. A paint goes through RenderSurface, which picks one picture by state and
 * collects the rectangles drawn over the map, so that the next paint's map labels avoid them.
 * Messages and hints are child labels placed by SyncLabels, and modal dialogs hold the tick paused
 * through TickPause.
 */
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
#include <optional>

#include "core/DataFolders.h"
#include "core/Numbers.h"
#include "core/StringTable.h"
#include "display/model/KeyRouter.h"
#include "display/model/ViewCommands.h"
#include "display/alarms/qt/AlarmDialog.h"

#include "display/instruments/InstrumentFeed.h"
#include "display/navdata/NavDataFeed.h"
#include "display/pages/attitude/qt/AttitudePage.h"
#include "display/pages/satellite/SkyFeed.h"
#include "display/dialogs/goto/qt/GotoDialog.h"
#include "display/dialogs/altitude/AltitudeAdjust.h"
#include "display/dialogs/altitude/qt/AltitudeDialog.h"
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
  // With centreY at 400 and a range of 10 NM this gives 40 pixels per mile. A range of zero or
  // less gives 0 instead of a division by zero.
  return rangeNm > 0 ? static_cast<double>(g.centreY) / rangeNm : 0.0;
}

// Sets the paused flag of the tick for the life of a modal dialog.
class TickPause {
 public:
  // Keeps the earlier flag instead of clearing it at the end, so pauses can nest: an error box
  // opened from within Go To puts back "paused", and the tick resumes when the outer dialog ends.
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

// The parent owns the label, so nobody deletes it. It starts hidden and is shown by SyncLabels
// once there is text. The object name is "c" followed by the id, for example "c12" for id 12.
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

// Builds the child widgets first, then the map renderer, then the page registry, which takes a
// reference to the renderer. ApplyColours has to come last, since it uses the labels, the map and
// the registry. The tick timer is only set up here; AcknowledgeLoad starts it.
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
      alarmPainter_(colors, fonts_),
      navData_(settings.GetInt("Options", "AltEnable", 1) != 0, settings.GetInt("Options", "AltTimeout", 30)),
      navPainter_(colors, fonts_),
      overlays_(doc, colors, fonts_, dotsPerInch) {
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
  // The labels lie over the view and receive the clicks themselves; through the filter eventFilter
  // sees those clicks and hides the label.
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
  // A tap is a variant: a map label opens its selection, a runway label chooses that runway for
  // the approach. Other kinds of tap are ignored here.
  map_->SetTapHandler([this](const MapTap& tap) {
    if (const auto* label = std::get_if<MapLabelTap>(&tap)) {
      SelectMapLabel(*label);
    } else if (const auto* runway = std::get_if<RunwayLabelTap>(&tap)) {
      doc_.SelectApproachRunway(runway->airportKey, runway->end, true);
      update();
    }
  });
  map_->SetAirspaceInfoHandler([this](const std::string& text) { ShowAirspaceInfo(text); });
  registry_ = std::make_unique<PageRegistry>(doc, colors, fonts_, fontSettings_, dotsPerInch, *map_, *this, *this);
  ApplyColours();
}

// Stops the timer before anything is torn down, so no tick can meet a view without its pages. The
// altitude prompt's two values go back under the keys the constructor reads, with 1 or 0 for the
// switch.
CKestraView::~CKestraView() {
  timer_.stop();
  map_.reset();
  registry_.reset();  // the nearest page writes its filter settings back
  alarms_.Save(settings_);
  pages_.Save(settings_);
  settings_.SetInt("Options", "AltEnable", navData_.AltPromptEnabled() ? 1 : 0, true);
  settings_.SetInt("Options", "AltTimeout", navData_.AltPromptMinutes(), true);
}

// Run again after each change of colours or fonts. The painters and pages are rebuilt from fonts_,
// so fonts_ must already hold the new fonts; ReloadFonts sees to that.
void CKestraView::ApplyColours() {
  fontSettings_ = FontSettings::Read(settings_);
  painter_.Rebuild(fonts_);
  alarmPainter_.Rebuild(fonts_);
  registry_->Rebuild(fonts_, fontSettings_);
  navPainter_.Rebuild(fonts_);
  overlays_.Rebuild(fonts_);
  map_->Invalidate(true);
  // The labels are plain Qt widgets and take nothing from the painters, so their font and palette
  // are set by hand.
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

// The page is set at once, but the disclaimer waits for the event loop, so its modal box does not
// hold up the caller of StartUp.
void CKestraView::StartUp() {
  pages_.SetPage(pages_.DefaultPage());
  QTimer::singleShot(0, this, &CKestraView::ShowDisclaimer);
}

void CKestraView::ShowDisclaimer() {
  // With answerItself_ set, the disclaimer counts as accepted and no box opens.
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
    // Compared with the accept button itself, so closing the box in some other way counts as
    // declining.
    accepted = box.clickedButton() == accept;
  }
  if (!accepted) {
    // The view does not close anything itself; whoever listens to the signal decides.
    emit CloseRequested();
    return;
  }
  // The report may have come while the disclaimer was up: its OK takes the keys again.
  if (window()) window()->activateWindow();
  // The hidden button is left alone: focus goes to it only when the load report is already on
  // screen.
  if (okButton_->isVisible()) okButton_->setFocus();
  ShowHint(strings::kHintDisclaimerAccepted);
}

void CKestraView::OnLoadProgress(int total, int done, const std::string& text) {
  loading_.Progress(total, done, text);
  // Repaints just the strip around the middle where progress changes: in a window 600 high, the 65
  // rows from y = 190.
  update(0, height() / 2 - 110, width(), 65);
}

// The layout is made before the text is shown, because ShowReport is given the pane's geometry.
// The widgets follow, and OK gets the focus so that the report can be answered from the keyboard.
void CKestraView::OnLoadFinished(const std::string& report) {
  loading_.Report(report);
  PlaceReportButtons();
  QString text = FromEngine(loading_.Text());
  // Carriage returns are dropped, leaving the bare line feeds as line ends.
  text.remove('\r');
  reportPane_->ShowReport(text, painter_.Font(DisplayFonts::kNormal), reportPane_->geometry());
  FollowHintSituation();
  okButton_->show();
  statusButton_->show();
  okButton_->setFocus();
  update();
}

// Works out the three rectangles from the view's present size, so it has to run again after a
// resize while the report is shown.
void CKestraView::PlaceReportButtons() {
  const int headingHeight = QFontMetrics(painter_.Font(DisplayFonts::kLarge)).height();
  const LoadingProgress::ReportLayout l = LoadingProgress::LayOutReport(width(), height(), dotsPerInch_, headingHeight);
  auto rect = [](const LabelBox& b) { return QRect(b.x, b.y, b.width, b.height); };
  okButton_->setGeometry(rect(l.okButton));
  statusButton_->setGeometry(rect(l.statusButton));
  reportPane_->setGeometry(rect(l.text));
}

void CKestraView::AcknowledgeLoad() {
  // Once the view is ready a further call does nothing. The OK button and the Enter command both
  // lead here, and a repeat would emit Ready() again.
  if (loading_.ViewReady()) return;
  okButton_->hide();
  statusButton_->hide();
  reportPane_->hide();
  loading_.Acknowledge();
  FollowHintSituation();  // "The databases are loading" goes with the loading
  // The first start of the tick. The timer is single-shot, and from here on OnTick restarts it.
  timer_.start(kTickMs);
  // Plan entries are resolved now that loading has been acknowledged. A failure is reported but
  // does not keep the view from becoming ready.
  if (std::string error = doc_.ResolvePlanEntries(false); !error.empty()) ShowError(error);
  if (window() && !window()->isActiveWindow()) window()->activateWindow();
  ShowHint(strings::kHintLoadAcknowledged);
  // Takes the keyboard from the OK button, which has just been hidden.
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

// Two failures are told apart: no help file at all, or a file that the desktop could not open. The
// second message includes the path.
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
    // A destructor does the restart, so an early return added to the tick later cannot stop the
    // clock. The interval counts from the end of a tick: the time between two starts is kTickMs
    // plus the time the tick took.
    QTimer& timer;
    ~Restart() { timer.start(kTickMs); }
  } restart{timer_};
  timer_.stop();
  // Attitude sentences reach the library only while its page is on screen.
  doc_.SetAttitudePageShown(loading_.ViewReady() && pages_.CurrentPage() == kPageVanta && !adapter_.EditMode());
  tick_.Run();
  // Follows the run of the tick and can open the next page, so it comes before the labels are
  // placed.
  TellPluginNotices();
  // Evaluated here rather than in the paint: a runway that cannot be used says so in a
  // message box, which must not open inside a paint.
  if (!tick_.Paused()) approachActive_ = doc_.ApproachGuidanceActive();
  // The tick was given the message and hint objects, so the widgets are brought in line with them
  // after it has run. While the tick is paused, approachActive_ keeps its last value.
  SyncLabels();
  emit Ticked();
}

// Draws one complete picture and returns the image, which stays owned by the view and is
// overwritten by the next call. The first state that applies wins: loading or its report, waiting
// for the receiver, an open list page, then the running page with its extras. Each of the earlier
// ones returns, so nothing is drawn over it.
const QImage& CKestraView::RenderSurface() {
  // Counted on every call, also while loading. Blinking marks take their phase from this number,
  // so their rhythm follows the paints and not the clock.
  ++paintCount_;
  FollowHintSituation();
  // At least one pixel each way: a QImage of zero size is null, and a painter cannot draw on it.
  QSize size = this->size().expandedTo(QSize(1, 1));
  // The image is kept between paints and replaced only when the size differs.
  if (surface_.size() != size) surface_ = QImage(size, QImage::Format_RGB32);
  QPainter p(&surface_);
  if (!loading_.ViewReady()) {
    painter_.DrawLoading(p, size, loading_, dotsPerInch_);
    return surface_;
  }
  std::string status = doc_.ConnectionStatus(portScanning_);
  // The receiver's status takes the whole picture only if there is a text for it and the simulator
  // is off; the simulator needs no receiver.
  if (!doc_.SimulatorOn() && doc_.Supervisor().AwaitingReceiver() && !status.empty()) {
    painter_.DrawStatus(p, size, ReadSky(doc_, status));
    return surface_;
  }
  alarms_.StartTimedAlarmsOnce(clock_.Now());
  // Hands the map the rectangles collected during the previous paint and leaves the list empty for
  // this one. The map's labels thus avoid where things were one paint ago, since the present boxes
  // are not known until after the map is drawn.
  map_->KeepClear(std::exchange(overDrawn_, {}));
  if (Page* list = registry_->OpenPage(); list && !adapter_.EditMode()) {
    // A list page is the whole picture.
    PageCanvas canvas = Canvas(p, ShownPage(), status);
    list->Draw(canvas);
    return surface_;
  }
  DrawRunningPage(p, status);
  // Drawn after the page so that the boxes lie on top. Edit mode and the satellite page go without
  // them.
  if (!adapter_.EditMode() && pages_.CurrentPage() != kPageSatellite) DrawNavData(p);
  // A receiver that only estimates its position, or plays its own demonstration, says so over
  // every page for as long as it does.
  if (!doc_.SimulatorOn()) painter_.DrawReceiverFlag(p, size, std::string(ReceiverModeFlag(doc_.Fix().Mode())));
  return surface_;
}

// Gathers what a page needs for one paint, so pages do not have to ask the view. The caller gives
// the page number because edit mode draws the north-up page whatever the current page is.
PageCanvas CKestraView::Canvas(QPainter& p, int page, const std::string& status) {
  PageCanvas canvas{p, surface_};
  canvas.geometry = geometry_;
  canvas.page = page;
  canvas.rangeNm = pages_.CurrentRange();
  canvas.position = tick_.Position();
  canvas.trackMag = tick_.Track();
  // The "no angle" marker is passed through unconverted; adding a variation to it would make it
  // look like a real track.
  canvas.trackTrue = tick_.Track() == kNoAngle ? kNoAngle : doc_.TrueFromMagnetic(tick_.Track());
  canvas.approach = approachActive_;
  canvas.editMode = adapter_.EditMode();
  canvas.paintCount = paintCount_;
  canvas.linkStatus = status;
  return canvas;
}

// A negative page number means that none has been set, and the default page stands in.
int CKestraView::ShownPage() const {
  return pages_.CurrentPage() < 0 ? pages_.DefaultPage() : pages_.CurrentPage();
}

// Edit mode comes first, then an alarm warning, then the page itself. The first two return, so a
// warning is not drawn while editing and replaces the whole page when it is.
void CKestraView::DrawRunningPage(QPainter& p, const std::string& status) {
  const Tick now = clock_.Now();
  if (adapter_.EditMode()) {
    // The "North-Up" page around the edit cursor.
    PageCanvas canvas = Canvas(p, kPageNorthUp, status);
    DrawOverlays(p, registry_->At(kPageNorthUp).Draw(canvas), false, status);
    // Asked for at every paint. ShowHint lays the labels out again only when the hint object
    // reports a change, so the repetition costs little.
    ShowHint(strings::kHintEditMode);
    return;
  }
  std::string warning = alarms_.WarningText(now, paintCount_, gear_);
  if (!warning.empty()) {
    alarmPainter_.DrawWarning(p, surface_.size(), warning);
    return;
  }
  const int shown = ShownPage();
  Page& page = registry_->At(shown);
  const PageTraits traits = page.Traits();
  // While the approach guidance is active the approach display stands in for the page.
  const bool approach = approachActive_ && traits.approachView;
  PageCanvas canvas = Canvas(p, shown, status);
  // The traits stay those of the chosen page even when the approach display is drawn, so the later
  // tests also ask for approach where its overlays and alarm box are wanted.
  const PageDrawn drawn = (approach ? registry_->Approach() : page).Draw(canvas);
  overDrawn_.insert(overDrawn_.end(), drawn.overMap.begin(), drawn.overMap.end());
  if (traits.mapOverlays || approach) DrawOverlays(p, drawn, approach, status);
  if (traits.movingMap) {
    // The marks' places stay clear of the map's labels while they blink.
    if (doc_.SimulatorOn()) overDrawn_.push_back(registry_->Backdrop().SimModeBox(geometry_));
    // Visible in three paints out of four: with paintCount_ at 8 the mark is off, at 9, 10 and 11
    // it is on.
    if (doc_.SimulatorOn() && (paintCount_ & 3) != 0) registry_->Backdrop().DrawSimMode(p, surface_, geometry_);
    // Steady, not blinking: expired data stays expired.
    if (NavDatabase* database = doc_.Database(); database && database->BinarySet().AnyFileExpired())
      overDrawn_.push_back(registry_->Backdrop().DrawExpiredMark(p, surface_));
    if (const int hint = page.Hint()) ShowHint(hint);
  }
  // On pages without the box the rectangle is emptied, as ClickOverlays and the mouse cursor test
  // against it and would otherwise react to a box that is no longer drawn.
  if (traits.alarmBox || approach) DrawAlarm0Box(p, traits.movingMap && doc_.SimulatorOn());
  else alarm0Box_ = QRect();
}

void CKestraView::DrawAlarm0Box(QPainter& p, bool belowSimMode) {
  // The box is measured on the text of an even paint, so it keeps its rectangle while a due
  // message blinks.
  const Tick now = clock_.Now();
  // The text for paint 0 gives the size, the text for the present paint decides whether it shows.
  // If the second is empty in a blink's dark phase, the box is still measured and its rectangle
  // stays clickable.
  const std::string text = alarms_.Alarm0Text(now, 0);
  const bool shown = !alarms_.Alarm0Text(now, paintCount_).empty();
  // 10 px from the top, or below the band of "SIM-MODE" on the pages that show it, so that
  // neither hides the other.
  const int top = belowSimMode ? MapBackdrop::kSimModeBand + 4 : 10;
  alarm0Box_ = alarmPainter_.DrawAlarm0Box(p, surface_.size(), text, shown, top);
}

// The third argument is a height just below the middle: 280 for a page 480 high. Each box is added
// to overDrawn_, so the map's labels keep away from it at the next paint.
void CKestraView::DrawNavData(QPainter& p) {
  const NavBoxMetrics metrics = navPainter_.Metrics(geometry_.width);
  const std::vector<NavBox> boxes = navData_.Compose(metrics, geometry_.width, geometry_.height / 2 + 40, clock_.Now());
  navPainter_.Draw(p, metrics, boxes);
  for (const NavBox& box : boxes) overDrawn_.push_back(box.rect);
}

// Uses the geometry and orientation the page reports back, not those of the view, so that the
// overlays match what was really drawn. Both callers pass on the result of a page's Draw.
void CKestraView::DrawOverlays(QPainter& p, const PageDrawn& drawn, bool approach, const std::string& status) {
  MapOverlays::Frame frame;
  frame.geometry = drawn.geometry;
  frame.northUp = drawn.northUp;
  frame.approach = approach;
  frame.editMode = adapter_.EditMode();
  frame.rangeNm = pages_.CurrentRange();
  frame.trackMag = tick_.Track();
  frame.paintCount = paintCount_;
  frame.linkStatus = status;
  frame.marksBand = MapBackdrop::kSimModeBand;
  // The overlays return the hints they want shown, and the view shows them in turn.
  for (const int hint : overlays_.Draw(p, frame)) ShowHint(hint);
  const std::vector<PixelRect>& boxes = overlays_.DrawnBoxes();
  overDrawn_.insert(overDrawn_.end(), boxes.begin(), boxes.end());
}

void CKestraView::SelectMapLabel(const MapLabelTap& tap) {
  if (overlays_.Select(tap, adapter_.EditMode())) update();
}

// The room offered to the diagram ends kLabelBand above the bottom, where messages and hints
// appear. LayOutDiagram uses the same limits when the page geometry changes.
void CKestraView::OpenAirportDiagram(const std::string& airportKey) {
  if (overlays_.OpenDiagram(airportKey, DiagramLeft(), geometry_.height - kLabelBand)) update();
}

int CKestraView::DiagramLeft() const {
  // Right of the nav-data column and above the band of the message and hint labels, which
  // would otherwise cover it.
  return NavDataFields::kMargin + navPainter_.Metrics(geometry_.width).boxWidth + 10;
}

void CKestraView::LayOutDiagram() { overlays_.LayOutDiagram(DiagramLeft(), geometry_.height - kLabelBand); }

// The runway is dropped even if no diagram was open. NavigateTo comes through here as well, so a
// new destination also ends the runway choice.
void CKestraView::CloseAirportDiagram() {
  if (overlays_.CloseDiagram()) update();
  doc_.Approach().DropRunway();  // the runway chosen in it goes with it
}

// Offers a click to the things lying over the map and returns true once one has taken it. The
// order decides where they overlap: information box, alarm box, airport diagram, altitude box, DME
// labels. In edit mode only the first two are asked.
bool CKestraView::ClickOverlays(QPoint at) {
  const int x = at.x();
  const int y = at.y();
  if (const auto click = overlays_.TakeInfoBoxClick(x, y)) {
    const std::string& key = click->key;
    // The same button has two meanings: in edit mode it puts the point into the plan or takes it
    // out if it is already there, otherwise it navigates to it.
    if (click->hit == InfoBoxHit::kAction) {
      if (adapter_.EditMode()) {
        if (doc_.IsInPlan(key)) doc_.RemoveFromPlan(key);
        else doc_.AppendToPlan(key);
      } else if (std::string error = NavigateTo(key, "", kNoAltitude); !error.empty()) {
        ShowError(error);
      }
    } else if (click->hit == InfoBoxHit::kInfo) {
      if (dialogHooks_.airportInfo) dialogHooks_.airportInfo(key);
    } else if (click->hit == InfoBoxHit::kDiagram) {
      // Clears the airport remembered when a diagram's title was clicked, as the pilot now asks
      // for a diagram himself. Opening it must follow NavigateTo, which closes any diagram on its
      // way.
      tick_.SetDismissedAirport({});
      if (std::string error = NavigateTo(key, "", kNoAltitude); !error.empty()) ShowError(error);
      OpenAirportDiagram(key);
    } else if (click->hit == InfoBoxHit::kDme) {
      overlays_.AddDme(key);
    }
    emit CommandStatesChanged();
    update();
    return true;
  }
  if (alarm0Box_.contains(at) && alarms_.ClickAlarm0(clock_.Now())) {
    update();
    return true;
  }
  if (adapter_.EditMode()) return false;
  const MapOverlays::DiagramClick diagram = overlays_.ClickDiagram(x, y);
  if (diagram.kind == MapOverlays::DiagramClick::kRunway) {
    SelectDiagramRunway(diagram.airportKey, diagram.end);
    return true;
  }
  if (diagram.kind == MapOverlays::DiagramClick::kTitle) {
    // Clicking the title closes the diagram and tells the tick which airport was dismissed.
    tick_.SetDismissedAirport(diagram.airportKey);
    CloseAirportDiagram();
    return true;
  }
  const PixelRect& alt = navData_.AltBoxRect();
  if (Contains(alt, x, y)) {
    // Deferred to the event loop, so the modal dialog opens after the mouse release has been dealt
    // with and not inside it.
    QTimer::singleShot(0, this, &CKestraView::ShowAltitudeDialog);
    return true;
  }
  if (overlays_.ClickDmeLabels(x, y, geometry_.width, geometry_.height)) {
    update();
    return true;
  }
  return false;
}

// Tries the approach runway first. If that fails, Go To opens for the airport with the best course
// that can be found: the heading from the runway record, else ten times the runway number, else no
// course at all.
void CKestraView::SelectDiagramRunway(const std::string& airport, const std::string& end) {
  doc_.ShowAirportLayer();
  if (!doc_.SelectApproachRunway(airport, end, true)) {
    // No extension for this end (the approach guide has said so): the airport itself, with
    // the runway's heading as the course.
    double course = kNoAngle;
    NavDatabase* database = doc_.Database();
    const NavRecord* record = doc_.LookupRecord(airport);
    // The type bit is tested before the cast below, because a record found by key need not be an
    // airport.
    if (database && record && (record->GetType() & kTypeAirportBit) != 0) {
      auto details = database->FindAirportDetails(static_cast<const AirportRecord*>(record)->airportId, false);
      const RunwayRecord* runway = details ? details->FindRunway(end) : nullptr;
      // The flag tells EndHeading which end is meant: true if the chosen end is the record's high
      // end, false for the other.
      if (runway) course = runway->EndHeading(runway->highEndIdent == end);
    }
    int number = 0;
    // Reads the leading digits of the runway's name: "27L" gives 27 and a course of 270, "09"
    // gives 90. A name that starts with a letter, or a number above 36, leaves the course unset.
    if (course == kNoAngle && std::sscanf(end.c_str(), "%d", &number) == 1 && number >= 0 && number <= 36)
      course = number * 10;
    ShowGotoDialog(airport, course);
  }
  update();
}

// Without an altitude there is nothing to adjust, so no dialog opens. Nothing is changed either
// unless the dialog is accepted.
void CKestraView::ShowAltitudeDialog() {
  const int shown = doc_.Altitude();
  if (shown == kNoAltitude) return;
  const bool metres = doc_.Options().altUnit == 1;
  const int correction = doc_.AltitudeCorrection();
  // Takes the present correction out again, so that a new one is worked out from the raw value and
  // does not add to the old: 3200 shown with a correction of 200 gives 3000. The marker for "no
  // correction" must not be subtracted.
  const int uncorrected = correction == kNoAltCorrection ? shown : shown - correction;
  AltitudeDialog dialog(AltitudeShown(shown, metres), metres, navData_.AltPromptEnabled(), navData_.AltPromptMinutes(),
                        this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  navData_.SetAltPrompt(dialog.AdjustEnabled(), dialog.Minutes(), clock_.Now());
  doc_.SetAltitudeCorrection(
      AltitudeCorrectionFor(dialog.Altitude(), metres, uncorrected, shown, dialog.AdjustEnabled()));
  // Reads the values again at once, so that the repaint shows the corrected altitude without
  // waiting for a tick.
  navData_.Update(ReadNavData(doc_, tick_.NewFix()), false);
  update();
}

void CKestraView::UpdateNavData() { navData_.Update(ReadNavData(doc_, tick_.NewFix()), false); }

void CKestraView::CheckVantaAlive() {
  if (VantaModule* module = doc_.AttitudeModule()) module->CheckAlive();
}

void CKestraView::TellPluginNotices() {
  // A plug-in that crashed and was started again, or switched off, on whatever page. The
  // latest says all: a library that fails at every paint would fill the page with them.
  VantaModule* module = doc_.AttitudeModule();
  if (!module) return;
  const std::vector<std::string> notices = module->TakeNotices();
  if (notices.empty()) return;
  // Switched off, its page goes with it (the next page is named, and the reason under it).
  const bool pageGone = !module->IsLoaded() && pages_.CurrentPage() == kPageVanta;
  // The page changes before the message is shown, because the message is then appended to the text
  // already there.
  if (pageGone) pages_.NextPage();
  ShowMessage(notices.back(), pageGone);
}

void CKestraView::paintEvent(QPaintEvent*) {
  const QImage& surface = RenderSurface();
  QPainter p(this);
  p.drawImage(0, 0, surface);  // the one transfer of the paint
}

void CKestraView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  pages_.RecalcLayout();  // a list page lays its panel out afresh
  // The report's layout depends on the window size. The buttons are visible only while the report
  // is shown, so this test is enough to tell.
  if (okButton_->isVisible()) PlaceReportButtons();
  SyncLabels();
}

// --- labels -------------------------------------------------------------------------------

void CKestraView::ShowMessage(const std::string& text, bool append) {
  messages_.Show(text, append);
  SyncLabels();
}

void CKestraView::ShowHint(int stringId) {
  // Skips the layout when the hint object reports no change. This matters since hints are asked
  // for from within paints.
  if (hints_.Show(stringId)) SyncLabels();
}

void CKestraView::ShowLayerToast(const std::string& text) {
  messages_.ShowToast(text);
  SyncLabels();
}

// Tells the hint object what is on screen, so it can follow a change of situation. It runs at
// every paint and at the steps of loading. The flight plan and nearest pages count only when their
// list is really open, not merely when the page number says so.
void CKestraView::FollowHintSituation() {
  const int page = pages_.CurrentPage() < 0 ? pages_.DefaultPage() : pages_.CurrentPage();
  HintLabel::Situation situation;
  situation.loading = !loading_.ViewReady() && !loading_.ShowingReport();  // the report ends it
  situation.editMode = adapter_.EditMode();
  const bool listShown = registry_->OpenPage() != nullptr;
  situation.mapPage = registry_->At(page).Traits().movingMap;
  situation.flightPlanPage = page == kPageFlightPlan && listShown;
  situation.nearestPage = page == kPageNearest && listShown;
  if (hints_.Follow(situation)) SyncLabels();
}

// Brings both label widgets in line with the message and hint objects; call it after changing
// either. The message is placed first and the hint then moves out of its way, so the order of the
// two halves matters. A label without text is hidden.
void CKestraView::SyncLabels() {
  std::optional<LabelBox> message;
  if (messages_.Visible() && !messages_.Text().empty()) {
    QString text = FromEngine(messages_.Text());
    QFontMetrics metrics(messageLine_->font());
    // Measured in a rectangle far larger than any message, so that no edge limits the result.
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
    // Called by the placement with a width to try, possibly more than once. For a limit of 200 the
    // text is wrapped at 196, and 4 is added to the width it took.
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
      // Grows upwards so that the lower edge stays put: a box at y = 500 and 30 high that needs 34
      // moves to y = 496 and still ends at 530.
      box.y -= needed - box.height;
      box.height = needed;
    }
    // Comes after the height correction, so the message is cleared with the final size.
    if (message) box = HintLabel::ClearOf(box, *message);
    hintLine_->setGeometry(box.x, box.y, box.width, box.height);
    hintLine_->show();
    hintLine_->raise();
  } else {
    hintLine_->hide();
  }
}

// Collects the areas a hint should not cover on the current page: the RESET button and cross-track
// scale of the attitude page, the compass rose of the HSI pages, and an open airport diagram on
// whatever page. The result is empty if none applies.
std::vector<LabelBox> CKestraView::HintKeepOut() const {
  std::vector<LabelBox> keepOut;
  const int page = pages_.CurrentPage() < 0 ? pages_.DefaultPage() : pages_.CurrentPage();
  if (page == kPageVanta) {
    if (const QRect reset = registry_->Attitude().ResetRect(); !reset.isEmpty()) {
      keepOut.push_back({reset.x(), reset.y(), reset.width(), reset.height()});
      // The cross-track scale and its needle above the page's bottom.
      if (const AttitudeOverlay& overlay = registry_->Attitude().Overlay(); overlay.hasCrossTrack && !overlay.scale.empty()) {
        QRect scale;
        // Lines may run in either direction, so each is sorted into a top left and bottom right
        // corner before the union. The empty rectangle at the start adds nothing to it.
        for (const AttitudeOverlay::Line& line : overlay.scale)
          scale |= QRect(QPoint(std::min(line.x1, line.x2), std::min(line.y1, line.y2)),
                         QPoint(std::max(line.x1, line.x2), std::max(line.y1, line.y2)));
        const AttitudeOverlay::Line& n = overlay.needle;
        scale |= QRect(QPoint(std::min(n.x1, n.x2), std::min(n.y1, n.y2)), QPoint(std::max(n.x1, n.x2), std::max(n.y1, n.y2)));
        // Widened by the needle's width on all sides, because a thick line reaches beyond its end
        // points.
        scale.adjust(-n.width, -n.width, n.width, n.width);
        keepOut.push_back({scale.x(), scale.y(), scale.width(), scale.height()});
      }
    }
  } else if ((page == kPageHsi || page == kPageMapHsi) && !approachActive_ && !adapter_.EditMode()) {
    // The square around the rose: with the centre at (240, 300) and a radius of 100 it starts at
    // (140, 200) and is 200 on each side. It is not needed in edit mode or during an approach,
    // when another display is drawn.
    const HsiGeometry& hsi = registry_->Hsi().Geometry();
    const int r = hsi.RoseRadius();
    keepOut.push_back({hsi.Centre().x - r, hsi.Centre().y - r, 2 * r, 2 * r});
  }
  // The airport diagram's buttons are what the approach hint asks the pilot to press.
  if (const AirportDiagram* diagram = overlays_.Diagram()) {
    // One rectangle around the title and all runway labels, so the hint does not settle in a gap
    // between them either.
    PixelRect all = diagram->TitleRect();
    for (const PixelRect& label : diagram->LabelRects()) {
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
  // Acts on the release and swallows it. Passed on, the label would ignore it and Qt would offer
  // it to the view, where it would count as a click on the map.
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
  // In edit mode the key is looked up and the map moves there; no leg is changed. An empty key
  // does nothing. As in normal use, an empty result means success and any other is the text to
  // show.
  if (adapter_.EditMode()) {
    if (key.empty()) return {};
    const NavRecord* record = doc_.LookupRecord(key);
    if (!record) return LoadString(strings::kNotFound);
    doc_.RevealRecord(*record);
    // Given to the tick directly, so the next paint is already centred on the record.
    tick_.SetPosition(doc_.CurrentPosition());
    update();
    return {};
  }
  // Closed before the new leg is set, which also drops the runway chosen for the previous one.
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
  // In quiet mode the text goes to the error output, since a modal box would wait for somebody to
  // answer it.
  if (quiet_) {
    std::fprintf(stderr, "%s: %s\n", LoadString(strings::kError).c_str(), text.c_str());
    return;
  }
  QMessageBox box(QMessageBox::Critical, FromEngine(LoadString(strings::kError)), FromEngine(text), QMessageBox::Ok,
                  this);
  TickPause pause(tick_);
  box.exec();
}

// The common way to open a dialog here: the tick is paused while it is open and gets its former
// state back afterwards.
int CKestraView::RunModal(QDialog& dialog) {
  TickPause pause(tick_);
  return dialog.exec();
}

// --- input --------------------------------------------------------------------------------

void CKestraView::PanMap(int dx, int dy) {
  double east = 0;
  double north = 0;
  // Takes pixels to the right and upwards as positive and turns them into an offset in radians for
  // the current range. The document moves its cursor, and the tick then takes over the resulting
  // position.
  KeyRouter::PanOffsetRadians(dx, dy, pages_.CurrentRange(), geometry_.width, east, north);
  doc_.MoveEditCursor(east, north);
  tick_.SetPosition(doc_.CurrentPosition());
  repaint();  // at once, so a drag shows one picture per move
}

// The key router decides what the key means from the page, the mode and any alarm; this method
// carries the decision out. A command other than up, down or left counts as right.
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
      if (Page* list = registry_->OpenPage(); list && list->Key(DirectionKey(action.panelKey))) update();
      break;
    case KeyAction::kPanMap:
      PanMap(action.panX, action.panY);
      // A key press is a finished pan, so the centre moves along at once. During a drag this waits
      // for the release.
      doc_.SetEditCentre(tick_.Position());
      break;
    case KeyAction::kNextWaypoint:
    case KeyAction::kPreviousWaypoint:
    case KeyAction::kSimulatorTurnLeft:
    case KeyAction::kSimulatorTurnRight:
      // The document gets the original command, not the router's action, and tells next, previous
      // and turns apart itself.
      doc_.OnCommand(command);
      break;
    case KeyAction::kZoomOut: pages_.ZoomOut(); break;
    case KeyAction::kZoomIn: pages_.ZoomIn(); break;
  }
}

bool CKestraView::NearPageEdge(QPoint point) const {
  // A band 50 pixels wide along each edge: on a page 640 wide, x from 0 to 49 and from 590 up.
  return point.x() < 50 || point.y() < 50 || point.x() >= geometry_.width - 50 || point.y() >= geometry_.height - 50;
}

void CKestraView::mousePressEvent(QMouseEvent* event) {
  // Dragging the map needs edit mode and a start near the edge. Clicks further in are left to the
  // labels and boxes.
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

// A click goes to the first that wants it: a sounding alarm, the end of a drag, a page that owns
// its clicks, the overlays and finally the map. Before the view is ready it is dropped. The right
// button opens the map's menu and does nothing else.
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
    // The drag is over, so the position reached becomes the centre from which the next pan is
    // measured.
    doc_.SetEditCentre(tick_.Position());
    return;
  }
  Page& page = registry_->At(ShownPage());
  if (page.Traits().ownsClicks && !adapter_.EditMode()) {
    // A list page highlights a picked row and opens Go To for a row it accepts; the attitude
    // page takes no other click than its RESET.
    const PageClick click = page.Click(at);
    if (click == PageClick::kPicked) {
      const ActiveLeg leg = doc_.Leg();
      ShowGotoDialog(leg.activeKey, leg.obsCourseMag);
    }
    if (click == PageClick::kChanged || click == PageClick::kPicked) update();
    // Returns whatever the page answered, so that nothing behind a list page can be hit.
    return;
  }
  if (ClickOverlays(at)) return;
  // Anything else is a click on the map: its labels answer.
  (adapter_.EditMode() ? registry_->At(kPageNorthUp) : page).Click(at);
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
  // Collected anew at each call, so the menus follow the document without having to be told of
  // changes.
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

// Must name the same commands as the switch in OnCommand. Commands that only have their state
// worked out in UpdateCommand, such as the map layers, do not belong here.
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

// Returns true if the state was filled in. The rules are in ViewCommandStatus, which needs only
// the collected state; this method copies its answer into ui.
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
  // A command blocked by edit mode still counts as handled: it ends in the common refresh below
  // and returns true. One that is not listed returns false without a refresh.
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
      // Switched before the nav data are read again, so that the boxes show values of the new
      // mode. The display then goes back to its default page.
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
      // Go To starts from the active leg, with its destination and course already filled in.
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

// The new geometry is stored first because LayOutDiagram reads it. The registry is tested since it
// is created near the end of the constructor and does not exist before that.
void CKestraView::LayoutChanged(const PageGeometry& geometry) {
  geometry_ = geometry;
  LayOutDiagram();
  if (registry_) registry_->At(pages_.CurrentPage()).Layout(geometry, size());
}

void CKestraView::UpdateHsi(double track, bool toHsi) {
  if (toHsi) registry_->Hsi().SetValues(ReadHsiValues(doc_, track));
}

void CKestraView::RangeChanged(int) { update(); }

void CKestraView::OpenPanel(int page) {
  registry_->Open(page, size());
  update();
}

void CKestraView::ClosePanel() {
  // Asked before closing, while it can still be told whether a list was open. Without one there is
  // nothing to repaint.
  if (registry_->OpenPage()) update();
  registry_->Close();
}

void CKestraView::InvalidatePanel() {
  Page* list = registry_->OpenPage();
  if (!list) return;
  const QRect dirty = list->DirtyRect();
  // Repaints only the part of the list that reports a change, and nothing if that area is empty.
  if (!dirty.isEmpty()) update(dirty);
}

void CKestraView::WhilePaused(const std::function<void()>& task) {
  TickPause pause(tick_);
  task();
}

// Enter on a list page: the picked row goes to the page controller, which is given NavigateTo as
// the way to fly there. Without an open list the key has no effect.
void CKestraView::ActOnPanelSelection() {
  Page* list = registry_->OpenPage();
  if (!list) return;
  // Enter in a panel's own control (the runway length) ends the typing; it does not fly.
  if (QWidget* focused = QApplication::focusWidget(); focused && focused != this && isAncestorOf(focused)) {
    setFocus();
    return;
  }
  int extra = kNoAltitude;
  const std::string key = list->Selection(extra);
  std::string error = pages_.ActOnSelection(
      key, extra, [this](const std::string& k, const std::string& obs, int altitude) { return NavigateTo(k, obs, altitude); });
  if (!error.empty()) ShowError(error);
}

void CKestraView::ShowGotoDialog(const std::string& startKey, double obsCourse) {
  // Held until the method returns, so it also covers the error boxes and the airport information
  // opened after the dialog has closed.
  TickPause pause(tick_);
  GotoForm form(doc_);
  std::string key = startKey;
  int altitude = doc_.Leg().vnavTargetAlt;
  Page* list = registry_->OpenPage();
  // Remembered before the dialog, because navigating may change the page. The value -1 stands for
  // "no list was open".
  const int panelPage = list ? pages_.CurrentPage() : -1;
  if (list) {
    // The picked row of a list page is what the pilot means.
    key = list->Selection(altitude);
    // With a list open its row replaces the key passed in. If no row is picked, no dialog opens.
    if (key.empty()) return;
  }
  form.Prepare(key, obsCourse, altitude, adapter_.EditMode());
  GotoDialog::Services services;
  services.findByName = dialogHooks_.findByName;
  services.showError = [this](const std::string& text) { ShowError(text); };
  GotoDialog dialog(form, services, this);
  const int result = dialog.exec();
  if (result == QDialog::Accepted) {
    // The form holds what the pilot entered and is read after the dialog has ended. If navigation
    // fails, the error is shown and the page stays as it is.
    if (std::string error = NavigateTo(form.key, form.radialText, form.AltitudeFt()); !error.empty()) {
      ShowError(error);
    } else if (panelPage == kPageFlightPlan || panelPage == kPageNearest) {
      pages_.SetPage(panelPage);  // the list page toggles back to the page before it
    }
  } else if (result == GotoDialog::kInfoResult) {
    // The form has only the identifier here, so the airport key is put together from the prefix
    // "a." and that text.
    if (dialogHooks_.airportInfo) dialogHooks_.airportInfo("a." + form.identText);
  } else if (result == GotoDialog::kDmeResult) {
    const NavRecord* record = form.key.empty() ? nullptr : doc_.LookupRecord(form.key);
    if (!record) ShowError(LoadString(strings::kNotFound));
    else overlays_.AddDme(record->GetKey(false));
  }
  emit CommandStatesChanged();
  update();
}

std::vector<RouteRow> CKestraView::RemainingRoute() const {
  std::vector<RouteRow> rows;
  doc_.RemainingRoute(&rows);
  return rows;
}

// Gives the offset of a point from the aircraft in pixels, dx to the right and dy upwards. A point
// 5 NM due east at 40 pixels per mile gives (200, 0) on the north-up page. With a true track of 90
// degrees on a track-up page it lies straight ahead at (0, 200).
bool CKestraView::ProjectFromCentre(const GeoPoint& point, int rangeNm, double& dx, double& dy) const {
  const GeoPoint& from = tick_.Position();
  // Without two valid points and a positive range there is no answer: the result is false and dx
  // and dy are left as they were.
  if (!from.IsValid() || !point.IsValid() || rangeNm <= 0) return false;
  double rotation = 0;
  if (pages_.CurrentPage() != kPageNorthUp) {
    // A page turned to the track cannot place anything while the track is unknown; the north-up
    // page still can.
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
