#include "display/shell/qt/CKestraView.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>

#include "core/StringTable.h"
#include "display/instruments/InstrumentFeed.h"
#include "display/navdata/NavDataFeed.h"
#include "display/pages/satellite/SkyFeed.h"
#include "plugins/VantaModule.h"

namespace kestra {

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
      navData_(settings.GetInt("Options", "AltEnable", 1) != 0, settings.GetInt("Options", "AltTimeout", 30)),
      overlays_(doc, colors, fonts_, dotsPerInch),
      map_(std::make_unique<MapPageRenderer>(*this, doc, colors, clock)),
      registry_(std::make_unique<PageRegistry>(doc, colors, fonts_, fontSettings_, dotsPerInch, *map_, *this, *this)),
      parts_{doc, adapter_, pages_, tick_, *registry_, overlays_, alarms_, gear_, navData_, loading_, *map_, clock},
      labels_(*this, messages_, hints_, [this] { return screen_.HintKeepOut(); }),
      startup_(*this, loading_, colors, fonts_, dotsPerInch, [this] { AcknowledgeLoad(); },
               [this] { actions_.OpenLoadStatusFile(); }),
      screen_(parts_, colors, fonts_, [this](int hint) { ShowHint(hint); }),
      actions_(*this, parts_, screen_, [this] { emit CommandStatesChanged(); }),
      input_(*this, parts_, screen_, actions_, [this] { emit CommandStatesChanged(); }),
      commands_(*this, parts_, actions_, input_, [this] { AcknowledgeLoad(); },
                [this] {
                  labels_.Sync();
                  emit CommandStatesChanged();
                  update();
                }) {
  setObjectName("CKestraView");
  screen_.SetDotsPerInch(dotsPerInch_);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the surface covers everything: no erase
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  hints_.SetEnabled(pages_.Options().showHints);
  alarms_.Load(settings);

  timer_.setObjectName("tickTimer");
  timer_.setSingleShot(true);  // restarted at the end of every tick, so ticks never overlap
  connect(&timer_, &QTimer::timeout, this, &CKestraView::OnTick);

  map_->SetTapHandler([this](const MapTap& tap) {
    if (const auto* label = std::get_if<MapLabelTap>(&tap)) {
      SelectMapLabel(*label);
    } else if (const auto* runway = std::get_if<RunwayLabelTap>(&tap)) {
      doc_.SelectApproachRunway(runway->airportKey, runway->end, true);
      update();
    }
  });
  map_->SetAirspaceInfoHandler([this](const std::string& text) { actions_.ShowAirspaceInfo(text); });
  ApplyColours();
}

CKestraView::~CKestraView() {
  timer_.stop();
  map_.reset();
  registry_->Close();  // the nearest page writes its filter settings back
  alarms_.Save(settings_);
  pages_.Save(settings_);
  settings_.SetInt("Options", "AltEnable", navData_.AltPromptEnabled() ? 1 : 0, true);
  settings_.SetInt("Options", "AltTimeout", navData_.AltPromptMinutes(), true);
}

void CKestraView::ApplyColours() {
  fontSettings_ = FontSettings::Read(settings_);
  startup_.Rebuild(fonts_);
  screen_.Rebuild(fonts_);
  registry_->Rebuild(fonts_, fontSettings_);
  overlays_.Rebuild(fonts_);
  map_->Invalidate(true);
  labels_.ApplyColours(colors_, fonts_);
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
    TickPause pause(tick_);
    accepted = startup_.AskDisclaimer();
  }
  if (!accepted) {
    emit CloseRequested();
    return;
  }
  // The report may have come while the disclaimer was up: its OK takes the keys again.
  startup_.AfterDisclaimer();
  ShowHint(strings::kHintDisclaimerAccepted);
}

void CKestraView::OnLoadFinished(const std::string& report) {
  startup_.Report(report);
  FollowHintSituation();
  startup_.ShowButtons();
  update();
}

void CKestraView::AcknowledgeLoad() {
  if (loading_.ViewReady()) return;
  startup_.Acknowledged();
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
  screen_.TickTraffic();
  TellPluginNotices();
  // Evaluated here rather than in the paint: a runway that cannot be used says so in a
  // message box, which must not open inside a paint.
  if (!tick_.Paused()) screen_.SetApproach(doc_.ApproachGuidanceActive());
  labels_.Sync();
  emit Ticked();
}

const QImage& CKestraView::RenderSurface() {
  QImage& surface = screen_.NextSurface(size());
  FollowHintSituation();
  QPainter p(&surface);
  if (!loading_.ViewReady()) {
    startup_.DrawLoading(p, surface.size());
    return surface;
  }
  std::string status = doc_.ConnectionStatus(portScanning_);
  if (!doc_.SimulatorOn() && doc_.Supervisor().AwaitingReceiver() && !status.empty()) {
    startup_.DrawReceiverStatus(p, surface.size(), ReadSky(doc_, status));
    return surface;
  }
  alarms_.StartTimedAlarmsOnce(clock_.Now());
  screen_.Draw(p, status);
  return surface;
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

void CKestraView::SelectMapLabel(const MapLabelTap& tap) {
  if (overlays_.Select(tap, adapter_.EditMode())) update();
}

void CKestraView::FollowHintSituation() {
  const int page = screen_.ShownPage();
  HintLabel::Situation situation;
  situation.loading = !loading_.ViewReady() && !loading_.ShowingReport();  // the report ends it
  situation.editMode = adapter_.EditMode();
  const bool listShown = registry_->OpenPage() != nullptr;
  situation.mapPage = registry_->At(page).Traits().movingMap;
  situation.flightPlanPage = page == kPageFlightPlan && listShown;
  situation.nearestPage = page == kPageNearest && listShown;
  if (hints_.Follow(situation)) labels_.Sync();
}

void CKestraView::paintEvent(QPaintEvent*) {
  const QImage& surface = RenderSurface();
  QPainter p(this);
  p.drawImage(0, 0, surface);  // the one transfer of the paint
}

void CKestraView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  pages_.RecalcLayout();  // a list page lays its panel out afresh
  if (startup_.OkButton()->isVisible()) startup_.Place();
  labels_.Sync();
}

void CKestraView::mousePressEvent(QMouseEvent* event) {
  input_.Press(event);
  QWidget::mousePressEvent(event);
}

// --- the page logic's and the tick's calls ---------------------------------------------------

void CKestraView::PageArea(int& width, int& height) const {
  width = this->width();
  height = this->height();
}

void CKestraView::LayoutChanged(const PageGeometry& geometry) {
  overlays_.LayOutDiagram(screen_.DiagramLeft(), screen_.DiagramBottom());
  registry_->At(pages_.CurrentPage()).Layout(geometry, size());
}

void CKestraView::OpenPanel(int page) {
  registry_->Open(page, size());
  update();
}

void CKestraView::ClosePanel() {
  if (registry_->OpenPage()) update();
  registry_->Close();
}

void CKestraView::InvalidatePanel() {
  Page* list = registry_->OpenPage();
  if (!list) return;
  const QRect dirty = list->DirtyRect();
  if (!dirty.isEmpty()) update(dirty);
}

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
  if (pageGone) pages_.NextPage();
  ShowMessage(notices.back(), pageGone);
}

void CKestraView::UpdateHsi(double track, bool toHsi) {
  if (toHsi) registry_->Hsi().SetValues(ReadHsiValues(doc_, track));
}

void CKestraView::UpdateNavData() { navData_.Update(ReadNavData(doc_, tick_.NewFix()), false); }

void CKestraView::WhilePaused(const std::function<void()>& task) {
  TickPause pause(tick_);
  task();
}

std::vector<RouteRow> CKestraView::RemainingRoute() const {
  std::vector<RouteRow> rows;
  doc_.RemainingRoute(&rows);
  return rows;
}

}  // namespace kestra
