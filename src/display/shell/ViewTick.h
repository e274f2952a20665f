#pragma once
#include <string>
#include <utility>

#include "core/Geodesy.h"
#include "display/alarms/AlarmSet.h"
#include "display/alarms/GearWarning.h"
#include "display/shell/HintLabel.h"
#include "display/shell/MessageLabel.h"
#include "display/shell/PageController.h"
#include "display/shell/TickHost.h"
#include "display/shell/ViewDocument.h"

namespace kestra {

// The steps of the view's 500 ms tick that do not draw, in their fixed order: the Vanta
// module's liveness, the label countdowns, GPS input, then (unless a modal dialog pauses the
// tick) navigation, automatic range and page, gear warning, position and track, nav data, the
// automatic airport diagram and the repaint request.
class ViewTick {
 public:
  // An airport diagram opens by itself within this distance of an active airport.
  static constexpr double kDiagramRangeNm = 30.0;

  ViewTick(ViewDocument& document, TickHost& host, PageController& pages, MessageLabel& messages,
           HintLabel& hints, GearWarning& gear);

  void Run();

  // Set while a modal dialog of the view is up: the tick then stops after the GPS input.
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  // The airport whose diagram the pilot closed; it is not reopened by itself.
  void SetDismissedAirport(std::string key) { dismissedAirport_ = std::move(key); }

  const GeoPoint& Position() const { return position_; }
  double Track() const { return track_; }
  bool NewFix() const { return newFix_; }
  // The view's position follows a drag of the map in edit mode.
  void SetPosition(const GeoPoint& p) { position_ = p; }

 private:
  void TakePosition();

  ViewDocument& document_;
  TickHost& host_;
  PageController& pages_;
  MessageLabel& messages_;
  HintLabel& hints_;
  GearWarning& gear_;
  bool paused_ = false;
  bool newFix_ = false;
  GeoPoint position_;
  double track_ = kNoAngle;
  unsigned editTicks_ = 0;
  std::string dismissedAirport_;
};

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

}  // namespace kestra
