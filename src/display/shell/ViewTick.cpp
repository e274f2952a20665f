/*
 * Runs one tick of the view: input is taken first, then navigation is updated, and the later steps
 * read the results from the document. Each early return cuts off what follows, so the place of a
 * step decides whether it still runs under a modal dialog, in edit mode or beside a list panel.
 */
#include "display/shell/ViewTick.h"

namespace kestra {

ViewTick::ViewTick(ViewDocument& document, TickHost& host, PageController& pages, MessageLabel& messages,
                   HintLabel& hints, GearWarning& gear)
    : document_(document), host_(host), pages_(pages), messages_(messages), hints_(hints), gear_(gear) {}

void ViewTick::TakePosition() {
  if (!newFix_) return;
  GeoPoint p = document_.CurrentPosition();
  // An invalid position is dropped, so the last valid one stays.
  if (p.IsValid()) position_ = p;
}

void ViewTick::Run() {
  int page = pages_.CurrentPage();
  if (page == kPageVanta && document_.VantaConnected()) host_.CheckVantaAlive();
  newFix_ = document_.NewFix();
  hints_.Tick();
  messages_.Tick();
  document_.ProcessGpsInput();
  if (paused_) return;
  document_.UpdateNavigation();

  bool editMode = document_.EditMode();
  if (editMode || host_.HasListPanel()) {
    TakePosition();
    if (editMode) {
      // Repaints on every second tick: at count 1 nothing happens, at 2 the window is repainted.
      if (++editTicks_ % 2 == 0) host_.InvalidateAll();
    } else {
      host_.InvalidatePanel();
    }
    return;
  }

  const ViewOptions& options = pages_.Options();
  double speed = document_.GroundSpeed();
  if (speed != kNoAngle) {
    if (options.autoZoom) pages_.AutoZoom();
    if (options.gearWarning) gear_.Update(speed, options.approachKt);
  }
  TakePosition();
  track_ = document_.CurrentTrack();
  // Read again because the automatic zoom above may also have changed the page.
  page = pages_.CurrentPage();
  if (track_ != kNoAngle) host_.UpdateHsi(track_, page == kPageMapHsi || page == kPageHsi);
  if (page != kPageSatellite && page != kPageFlightPlan && page != kPageNearest) host_.UpdateNavData();

  if (newFix_ && !host_.AirportDiagramShown() && position_.IsValid()) {
    std::string airport = document_.ActiveAirportKey();
    GeoPoint at = document_.ActiveWaypointPosition();
    if (!airport.empty() && airport != dismissedAirport_ && at.IsValid() &&
        DistanceNm(position_, at) <= kDiagramRangeNm) {
      host_.OpenAirportDiagram(airport);
    }
  }
  host_.InvalidateAll();
}

}  // namespace kestra
