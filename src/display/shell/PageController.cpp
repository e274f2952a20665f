/*
 * Holds the current page and range and passes their changes to the host. Page changes go through
 * SetPage and ShowPage, which renew the panel and the layout; range changes go through SetRange,
 * which calls the host only when the value differs. Paging and zooming by the pilot start a hold,
 * which AutoZoom counts down before it chooses by ground speed again. The current range may
 * therefore differ from the user range, and only the latter is saved.
 */
#include "display/shell/PageController.h"

#include <algorithm>

#include "core/Numbers.h"
#include "core/StringTable.h"

namespace kestra {

PageController::PageController(SettingsStore& settings, const ViewDocument& document, PageHost& host,
                               MessageLabel& messages, HintLabel& hints)
    : document_(document), host_(host), messages_(messages), hints_(hints), options_(ViewOptions::Read(settings)) {
  defaultPage_ = settings.GetInt("Options", "Page", kPageEfis);
  if (defaultPage_ < 0 || defaultPage_ >= kPageCount) defaultPage_ = kPageEfis;
  userRange_ = settings.GetInt("Options", "Range", 65);
  if (!IsRangeStep(userRange_)) userRange_ = 65;
  // Set directly, so the host hears nothing of the starting range here, and no page is current
  // until SetPage is called.
  currentRange_ = userRange_;
}

void PageController::Save(SettingsStore& settings) const {
  settings.SetInt("Options", "Page", defaultPage_, true);
  settings.SetInt("Options", "Range", userRange_, true);
  settings.Save();
}

void PageController::SetPage(int page) {
  if (page < 0 || page >= kPageCount) return;
  if (page == currentPage_) {
    if (!IsTogglePage(page)) return;
    // Back to where the pilot was before the toggle pages; with nowhere remembered, the
    // default page, or the map when that is itself a toggle page.
    int back = rememberedPage_;
    if (back == kNoPage) back = IsTogglePage(defaultPage_) ? kPageMap : defaultPage_;
    currentPage_ = back;
    ShowPage(back);
    return;
  }
  // Toggle pages are not remembered, so going from the map through two of them and leaving the
  // second leads back to the map.
  if (!IsTogglePage(currentPage_) && currentPage_ != kNoPage) rememberedPage_ = currentPage_;
  // Must be set before ShowPage, whose RecalcLayout computes the geometry from currentPage_.
  currentPage_ = page;
  ShowPage(page);
}

void PageController::ShowPage(int page) {
  // Closing first means that a page without a panel gets rid of the old one and that two are never
  // open together.
  host_.ClosePanel();
  if (page == kPageFlightPlan) {
    host_.OpenPanel(page);
    hints_.Show(strings::kHintFlightPlanPage);
  } else if (page == kPageNearest) {
    host_.OpenPanel(page);
    hints_.Show(strings::kHintNearestPage);
  }
  RecalcLayout();
  // Starts the hold without the message that SuspendAutoZoom would show.
  if (page == kPageVanta) autoZoomHold_ = kHoldTicks;
}

void PageController::RecalcLayout() {
  int width = 0, height = 0;
  host_.PageArea(width, height);
  geometry_ = PageGeometry::Compute(width, height, currentPage_);
  host_.LayoutChanged(geometry_);
}

void PageController::NextPage() {
  if (document_.EditMode() || !document_.CurrentPosition().IsValid()) return;
  // The page name is appended below, so older text has to go first; what remains above it is at
  // most the message of SuspendAutoZoom.
  messages_.Clear();
  SuspendAutoZoom();
  bool vanta = document_.VantaConnected();
  // With no page shown yet, the first increment lands on the map.
  int page = currentPage_ < 0 ? kPageMap - 1 : currentPage_;
  // Every page may be hidden from the cycle; then the cycle stays where it is rather than
  // searching for ever.
  for (int tries = 0; tries <= kPageCount; ++tries) {
    ++page;
    if (!vanta && page >= kPageVanta) page = kPageMap;
    if (vanta && page == kPageSatellite && document_.GpsThroughVanta()) page = kPageNorthUp;
    if (page >= kPageCount) page = kPageMap;
    // A set bit takes a page out of the cycle: page 3 is hidden by the value 8.
    if ((options_.displayPages & (1 << page)) == 0) {
      messages_.Show(std::string(PageName(page)) + " " + LoadString(strings::kPage), true);
      SetPage(page);
      host_.Repaint();
      return;
    }
  }
}

void PageController::CloseOverlay() {
  // Lets the next AutoZoom choose at once, unless SetPage starts a new hold for the Vanta page.
  autoZoomHold_ = 0;
  SetPage(defaultPage_);
  SetRange(userRange_);
  host_.Repaint();
}

void PageController::SetRange(int nm) {
  if (nm == currentRange_) return;
  currentRange_ = nm;
  host_.RangeChanged(nm);
}

void PageController::ZoomIn() {
  // Searching from the back finds the nearest smaller step, which relies on kRangeSteps being in
  // ascending order. The current range need not be a step itself.
  auto it = std::find_if(kRangeSteps.rbegin(), kRangeSteps.rend(), [&](int r) { return r < currentRange_; });
  if (it == kRangeSteps.rend()) return;
  SuspendAutoZoom();
  SetRange(*it);
}

void PageController::ZoomOut() {
  auto it = std::find_if(kRangeSteps.begin(), kRangeSteps.end(), [&](int r) { return r > currentRange_; });
  if (it == kRangeSteps.end()) return;
  SuspendAutoZoom();
  SetRange(*it);
}

void PageController::SuspendAutoZoom() {
  if (!options_.autoZoom || document_.EditMode()) return;
  autoZoomHold_ = kHoldTicks;
  std::string text = LoadString(strings::kAutoZoomDisabledFor);
  // Two ticks make a second, so a hold of 60 is announced as 30.
  if (size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(kHoldTicks / 2));
  messages_.Show(text, false);
}

void PageController::SetDefaultPageAndRange(int page, int rangeNm) {
  bool changed = false;
  if (page >= 0 && page < kPageCount && page != defaultPage_) {
    SetPage(page);
    defaultPage_ = page;
    changed = true;
  }
  if (IsRangeStep(rangeNm) && rangeNm != userRange_) {
    userRange_ = rangeNm;
    SetRange(rangeNm);
    changed = true;
  }
  if (changed) host_.Repaint();
}

void PageController::AutoView(int page) {
  if (options_.autoView && page != currentPage_) SetPage(page);
}

void PageController::AutoZoom() {
  if (autoZoomHold_ > 0) {
    // The tick that ends the hold only announces it; range and page are chosen from the next one
    // on.
    if (--autoZoomHold_ == 0) messages_.Show(LoadString(strings::kAutoZoomEnabled), false);
    return;
  }
  double v = document_.GroundSpeed();
  if (v == kNoAngle) return;
  if (v < 50) {
    // Below 50 the range follows the speed: 15 gives 1, 30 gives 4 and 40 gives 8.
    SetRange(v < 20 ? 1 : v < 35 ? 4 : 8);
    AutoView(kPageMap);
    return;
  }
  bool mapPage = currentPage_ == kPageMap || currentPage_ == kPageMapHsi || currentPage_ == kPageEfis ||
                 currentPage_ == kPageNorthUp;
  if (mapPage && document_.ActiveWaypointPosition().IsValid() && document_.CurrentPosition().IsValid() &&
      document_.CurrentTrack() != kNoAngle) {
    SetRange(ChooseRangeForWaypoint());
  } else {
    SetRange(v < 100 ? 15 : userRange_);
  }
  AutoView(defaultPage_);
}

// Finds the first step from 4 up, below the user range, that still has the waypoint on the page.
// The point is projected once at the user range and then scaled, since half the range doubles the
// offset: 40 px become 80. If no step fits or the projection fails, the user range stands.
int PageController::ChooseRangeForWaypoint() const {
  double dx = 0, dy = 0;
  if (!host_.ProjectFromCentre(document_.ActiveWaypointPosition(), userRange_, dx, dy)) return userRange_;
  const PageGeometry& g = geometry_;
  // The EFIS page needs a deeper margin at the top: 600 by 800 pixels give 42 + 8 = 50 instead of
  // 5.
  int top = currentPage_ == kPageEfis ? std::min(g.width, g.height) / 14 + 8 : 5;
  for (int r : kRangeSteps) {
    if (r < 4) continue;
    if (r >= userRange_) break;
    double scale = static_cast<double>(userRange_) / r;
    int x = g.centreX + RoundHalfAway(dx * scale);
    // The offset counts upwards but page pixels count downwards, hence the minus.
    int y = g.centreY - RoundHalfAway(dy * scale);
    if (x > 4 && x < g.width - 5 && y >= top && y < g.height - 5) return r;
  }
  return userRange_;
}

std::string PageController::ActOnSelection(const std::string& key, int extra, const NavigateTo& navigateTo) {
  if (key.empty()) return {};
  std::string error = navigateTo(key, std::string(), extra);
  if (!error.empty()) return error;
  if (currentPage_ == kPageFlightPlan || currentPage_ == kPageNearest) SetPage(currentPage_);
  else CloseOverlay();
  return {};
}

void PageController::EnterEditMode() {
  // Range and page are stored before the calls below overwrite them, so that LeaveEditMode can
  // bring both back.
  editRange_ = currentRange_;
  editPage_ = currentPage_;
  SetRange(userRange_);
  SetPage(kPageNorthUp);
  host_.Repaint();
}

void PageController::LeaveEditMode() {
  // A range of 0 and kNoPage mean that nothing was stored; resetting both below makes a second
  // call change neither.
  if (editRange_ != 0) SetRange(editRange_);
  if (editPage_ != kNoPage) SetPage(editPage_);
  editRange_ = 0;
  editPage_ = kNoPage;
  host_.Repaint();
}

}  // namespace kestra
