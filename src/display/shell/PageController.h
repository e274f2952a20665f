#pragma once
#include <functional>
#include <string>

#include "core/SettingsStore.h"
#include "display/common/DisplayPage.h"
#include "display/shell/HintLabel.h"
#include "display/shell/MessageLabel.h"
#include "display/shell/PageHost.h"
#include "display/shell/ViewDocument.h"
#include "display/shell/ViewOptions.h"

namespace kestra {

// The view's page and range state machine: which of the nine pages is shown, the toggle
// pages that return to where the pilot came from, the map range with its zoom steps, and the
// automatic choice of range and page from ground speed.
class PageController {
 public:
  // Ticks that auto-zoom and auto-view stay off after the pilot zooms or changes page (30 s).
  static constexpr int kHoldTicks = 60;

  // Reads "Page" (default 3) and "Range" (default 65) of section "Options".
  PageController(SettingsStore& settings, const ViewDocument& document, PageHost& host,
                 MessageLabel& messages, HintLabel& hints);
  // Writes "Page" and "Range" back.
  void Save(SettingsStore& settings) const;

  void SetOptions(const ViewOptions& options) { options_ = options; }
  const ViewOptions& Options() const { return options_; }

  void SetPage(int page);
  void NextPage();
  void CloseOverlay();
  void SetRange(int nm);
  void ZoomIn();
  void ZoomOut();
  void SuspendAutoZoom();
  // From the preferences; -1 leaves that value alone.
  void SetDefaultPageAndRange(int page, int rangeNm);
  void RecalcLayout();

  // One tick's automatic range and page: counts the hold down, else picks by ground speed.
  // The tick calls it when "Autozoom" is set, the ground speed is known, outside edit mode
  // and without a list panel.
  void AutoZoom();

  // Starts a direct-to: (key, OBS text, altitude) -> error text, empty on success.
  using NavigateTo = std::function<std::string(const std::string&, const std::string&, int)>;
  // The Action key on a list panel's selection: navigates to it and, on success, leaves the
  // panel (its toggle returns to the page before). The error text to show, else empty; an
  // empty selection does nothing.
  std::string ActOnSelection(const std::string& key, int extra, const NavigateTo& navigateTo);

  // The view's part of the edit-mode switch, after the document has toggled it.
  void EnterEditMode();
  void LeaveEditMode();

  int CurrentPage() const { return currentPage_; }
  int RememberedPage() const { return rememberedPage_; }
  int DefaultPage() const { return defaultPage_; }
  int CurrentRange() const { return currentRange_; }
  int UserRange() const { return userRange_; }
  int AutoZoomHold() const { return autoZoomHold_; }
  const PageGeometry& Geometry() const { return geometry_; }

 private:
  // Steps 3 to 5 of a page change: panels, hints, layout, the hold of the Vanta page.
  void ShowPage(int page);
  // Auto-view: a page change that never toggles back from a toggle page already shown.
  void AutoView(int page);
  int ChooseRangeForWaypoint() const;

  const ViewDocument& document_;
  PageHost& host_;
  MessageLabel& messages_;
  HintLabel& hints_;
  ViewOptions options_;

  int currentPage_ = kNoPage;
  int rememberedPage_ = kNoPage;
  int defaultPage_ = kPageEfis;
  int currentRange_ = 65;
  int userRange_ = 65;
  int autoZoomHold_ = 0;
  int editPage_ = kNoPage;
  int editRange_ = 0;
  PageGeometry geometry_;
};

}  // namespace kestra
