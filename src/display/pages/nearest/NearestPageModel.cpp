/*
 * Keeps the tab, list and selection state that input changes and drawing reads. A tab change
 * replaces the search object, so its radius and cached runways start afresh. Up and Down only note
 * a step; the next Refresh or RefreshTraffic applies it, once the new number of rows is known.
 * Traffic rows are handed in from outside, while the other tabs take theirs from the search.
 */
#include "display/pages/nearest/NearestPageModel.h"

#include <algorithm>

#include "display/common/DirectionKey.h"

namespace kestra {

int TabStrip::TabAt(int x) const {
  // Each tab owns its left edge but not its right: with widths 50 and 40 and no scroll, x = 50 is
  // tab 1 and x = 90 gives -1. Until SetWidths has run there are no widths, so nothing is hit.
  int left = -scroll_;
  for (size_t i = 0; i < widths_.size(); ++i) {
    if (x >= left && x < left + widths_[i]) return static_cast<int>(i);
    left += widths_[i];
  }
  return -1;
}

std::vector<std::string> NearestPageModel::TabNames(const std::string& tabText) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= tabText.size()) {
    size_t end = tabText.find('\t', start);
    if (end == std::string::npos) end = tabText.size();
    if (end > start) names.push_back(tabText.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

NearestPageModel::NearestPageModel() : strip_(TabNames()) {}

bool NearestPageModel::SelectTab(int tab) {
  if (tab < 0 || tab >= kNearestTabCount || tab >= static_cast<int>(strip_.Names().size())) return false;
  selectedTab_ = tab;
  search_ = std::make_unique<NearestSearch>(tab);
  selectedRow_ = 0;
  pendingMove_ = 0;
  fullRepaint_ = true;
  return true;
}

bool NearestPageModel::OnKey(int code) {
  fullRepaint_ = true;
  // With no tab chosen yet the key acts from the first one, so Right then leads to tab 1.
  if (selectedTab_ < 0) SelectTab(0);
  switch (code) {
    case kKeyLeft:
      if (selectedTab_ > 0) SelectTab(selectedTab_ - 1);
      return true;
    case kKeyRight:
      if (selectedTab_ + 1 < static_cast<int>(strip_.Names().size())) SelectTab(selectedTab_ + 1);
      return true;
    // The step is set, not added up: two presses before a refresh move one row.
    case kKeyUp: pendingMove_ = -1; return true;
    case kKeyDown: pendingMove_ = 1; return true;
    default: return false;
  }
}

bool NearestPageModel::ClickStrip(int x) {
  const int tab = strip_.TabAt(x);
  if (tab < 0 || tab == selectedTab_) return false;
  return SelectTab(tab);
}

void NearestPageModel::Refresh(NavDatabase& database, const GeoPoint& reference, int visibleRows,
                               const AirportFilter& filter, const UserFixes* userFixes,
                               const NearestSearch::ToMagnetic& toMagnetic, DistanceUnit unit) {
  if (selectedTab_ < 0) SelectTab(0);
  visibleRows_ = std::max(0, visibleRows);
  search_->Run(database, reference, visibleRows_, filter, userFixes, toMagnetic, unit);
  const int shown = std::min(static_cast<int>(search_->Rows().size()), visibleRows_);
  // The inner max keeps the upper bound at 0 for an empty list, as clamp needs a bound not below
  // the lower one.
  selectedRow_ = std::clamp(selectedRow_ + pendingMove_, 0, std::max(0, shown - 1));
  pendingMove_ = 0;
}

void NearestPageModel::RefreshTraffic(std::vector<NearestRow> rows, int visibleRows) {
  if (selectedTab_ < 0) SelectTab(0);
  visibleRows_ = std::max(0, visibleRows);
  if (static_cast<int>(rows.size()) > visibleRows_) rows.resize(static_cast<size_t>(visibleRows_));
  trafficRows_ = std::move(rows);
  selectedRow_ = std::clamp(selectedRow_ + pendingMove_, 0, std::max(0, static_cast<int>(trafficRows_.size()) - 1));
  pendingMove_ = 0;
}

const std::vector<NearestRow>& NearestPageModel::Rows() const {
  // Static, so the returned reference stays valid when there is no search yet.
  static const std::vector<NearestRow> kNone;
  if (selectedTab_ == kTabTraffic) return trafficRows_;
  return search_ ? search_->Rows() : kNone;
}

bool NearestPageModel::SelectRow(int row) {
  // Tests only against the rows on screen, so an empty row can be selected; SelectedKey then
  // returns an empty string.
  if (row < 0 || row >= visibleRows_) return false;
  selectedRow_ = row;
  return true;
}

std::string NearestPageModel::SelectedKey() const {
  const auto& rows = Rows();
  if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(rows.size()) || selectedRow_ >= visibleRows_) return {};
  return rows[selectedRow_].key;
}

bool NearestPageModel::TakeFullRepaint() {
  const bool full = fullRepaint_;
  fullRepaint_ = false;
  return full;
}

}  // namespace kestra
