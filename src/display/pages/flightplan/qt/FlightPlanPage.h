#pragma once
#include <memory>

#include "display/common/qt/Page.h"
#include "display/lists/qt/ListPanel.h"
#include "display/pages/flightplan/FlightPlanList.h"

namespace kestra {

// The "FlightPlan" page: the remaining route, one row per waypoint with number, identifier,
// cumulative distance, time en route and arrival time; passed waypoints in italics.
class FlightPlanPage : public ListPanel {
 public:
  FlightPlanPage(int page, PanelHost& host, QSize client);

  void Draw(QPainter& p) override;
  bool OnKey(int code) override { return list_.OnKey(code); }
  std::string GetSelection(int& extra) const override;
  bool OnClick(unsigned flags, int x, int y) override;
  QRect GetDirtyRect() override { return PanelRect(); }
  void CreateFonts(QSize client) override;

  const FlightPlanList& List() const { return list_; }
  // Where data slot `slot` (0 below the header) is drawn.
  QRect SlotRect(int slot) const {
    return {panel_.left, panel_.top + (metrics_.lineHeight - 2) * (slot + 1) + 2, panel_.width, metrics_.lineHeight};
  }

 private:
  // One row at `top`; `slot` null for the header.
  void DrawRow(QPainter& p, int top, const PlanSlot* slot);

  FlightPlanList list_;
  QFont headerFont_;
  QFont passedFont_;
};

// The "FlightPlan" page as the shell shows it: this panel while the page is up.
std::unique_ptr<Page> MakeFlightPlanPage(PanelHost& host);

}  // namespace kestra
