#pragma once
#include <memory>
#include <string>
#include <vector>

#include "display/pages/nearest/NearestSearch.h"

namespace kestra {

// The tab strip of a tabbed list: the tabs' widths as measured by the painter, which one is
// selected and how far the strip is scrolled.
class TabStrip {
 public:
  explicit TabStrip(std::vector<std::string> names) : names_(std::move(names)) {}

  const std::vector<std::string>& Names() const { return names_; }
  void SetWidths(std::vector<int> widths) { widths_ = std::move(widths); }
  const std::vector<int>& Widths() const { return widths_; }
  int Scroll() const { return scroll_; }
  // The tab under `x` counted from the strip's left edge, or -1.
  int TabAt(int x) const;

 private:
  std::vector<std::string> names_;
  std::vector<int> widths_;
  int scroll_ = 0;
};

// The nearest page without its drawing: the five tabs, the search of the selected tab and the
// selection in its list. Keys and touches change it; each draw refreshes the list.
class NearestPageModel {
 public:
  // The tab names, split at tabs with empty parts left out.
  static std::vector<std::string> TabNames(const std::string& tabText = "AIRPORT\tVOR\tFIX\tTERM\tVRP\tTRAFFIC");

  NearestPageModel();

  TabStrip& Strip() { return strip_; }
  const TabStrip& Strip() const { return strip_; }
  // -1 before the first draw selects the first tab.
  int SelectedTab() const { return selectedTab_; }
  // A new list for `tab`: radius and selection start again. False for a tab that is not there.
  bool SelectTab(int tab);
  // Left and Right change the tab (nothing beyond the first and the last), Up and Down move
  // the selection at the next refresh. True when the key was the page's.
  bool OnKey(int code);
  // A touch of the strip at `x` from its left edge selects the tab there.
  bool ClickStrip(int x);

  // The search and the selection step of a draw with `visibleRows` rows on screen.
  void Refresh(NavDatabase& database, const GeoPoint& reference, int visibleRows, const AirportFilter& filter,
               const UserFixes* userFixes, const NearestSearch::ToMagnetic& toMagnetic, DistanceUnit unit);
  // The TRAFFIC tab's step of a draw: its rows (at most `visibleRows`) and the selection.
  void RefreshTraffic(std::vector<NearestRow> rows, int visibleRows);
  const NearestSearch* Search() const { return search_.get(); }
  const std::vector<NearestRow>& Rows() const;
  int SelectedRow() const { return selectedRow_; }
  int VisibleRows() const { return visibleRows_; }
  // Selects visible row `row`; false outside the rows on screen.
  bool SelectRow(int row);
  // The key of the selected row, empty when no row is selected.
  std::string SelectedKey() const;
  // True once after a key or a tab change: the whole page must be drawn again.
  bool TakeFullRepaint();

 private:
  TabStrip strip_;
  int selectedTab_ = -1;
  std::unique_ptr<NearestSearch> search_;
  std::vector<NearestRow> trafficRows_;
  int selectedRow_ = 0;
  int pendingMove_ = 0;
  int visibleRows_ = 0;
  bool fullRepaint_ = true;
};

}  // namespace kestra
