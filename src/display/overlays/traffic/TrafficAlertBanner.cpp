/*
 * Places the alert banner's box and text lines from measured text sizes, and decides on which
 * ticks the chime sounds. The layout keeps no state. The chime compares each tick's alert with
 * what it kept from earlier ticks, so it must be updated on ticks without an alert too, or it
 * would miss an alert's end.
 */
#include "display/overlays/traffic/TrafficAlertBanner.h"

#include <algorithm>

#include "traffic/TrafficTexts.h"

namespace kestra {

namespace {

int Scaled(int n, int dotsPerInch) { return (n * dotsPerInch + 48) / 96; }

}  // namespace

TrafficBanner LayOutTrafficBanner(const std::string& detail, int centreX, int top, int pageWidth,
                                  const BannerMeasure& m, int dotsPerInch) {
  TrafficBanner b;
  b.title = kTrafficAlertTitle;
  b.detail = detail;
  const int pad = Scaled(8, dotsPerInch);
  const int titleWidth = m.titleWidth(b.title);
  const int detailWidth = detail.empty() ? 0 : m.detailWidth(detail);
  const int width = std::min(pageWidth, std::max(titleWidth, detailWidth) + 2 * pad);
  const int height = m.titleHeight + (detail.empty() ? 0 : m.detailHeight) + 2 * pad;
  // At 96 dpi, texts 200 and 260 wide give a box of 276; centred at 240 on a 480 page it starts at
  // 102.
  const int left = std::clamp(centreX - width / 2, 0, std::max(0, pageWidth - width));
  b.box = {left, top, left + width, top + height};
  b.titleBox = {left, top + pad, left + width, top + pad + m.titleHeight};
  if (!detail.empty()) b.detailBox = {left, b.titleBox.bottom, left + width, b.titleBox.bottom + m.detailHeight};
  return b;
}

bool TrafficAlertChime::Update(const std::optional<TrafficAlert>& alert, Tick now) {
  if (!alert) {
    // The aircraft and the time of the last sound are kept, so that a quick return is recognised.
    active_ = false;
    return false;
  }
  const TrafficId id = alert->target.id;
  const int level = alert->target.alarmLevel;
  const bool another = !active_ || id != id_;
  const bool raised = active_ && id == id_ && level > level_;
  // After a sound at 0 ms, a return at 6000 is muted and one at 12000 sounds. Muting leaves
  // `soundedAt_` alone, so the quiet time runs from the last sound, not the last return.
  const bool back = !active_ && sounded_ && id == id_ && TicksSince(soundedAt_, now) < kQuietMs;
  active_ = true;
  id_ = id;
  level_ = level;
  if ((!another && !raised) || back) return false;
  sounded_ = true;
  soundedAt_ = now;
  return true;
}

}  // namespace kestra
