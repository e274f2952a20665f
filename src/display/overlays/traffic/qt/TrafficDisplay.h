#pragma once
#include <QPainter>
#include <memory>
#include <optional>
#include <vector>

#include "core/Units.h"
#include "display/common/DisplayFonts.h"
#include "display/overlays/traffic/TrafficAlertBanner.h"
#include "display/overlays/traffic/TrafficOverlay.h"
#include "display/overlays/traffic/qt/TrafficPainter.h"
#include "platform/AlertSound.h"
#include "traffic/TrafficPicture.h"

namespace kestra {

// What the view does with the traffic: the targets over the map pages (above the map, below
// the instruments), the "TRAFFIC" banner on every page, and the chime as an alert begins.
class TrafficDisplay {
 public:
  // `sound` null: no chime (tests, a screenshot run).
  TrafficDisplay(const DisplayFonts& fonts, std::unique_ptr<AlertSound> sound);
  void Rebuild(const DisplayFonts& fonts) { painter_.Rebuild(fonts); }

  // The display tick: sounds the chime when the picture's alert calls for it.
  void Tick(const TrafficPicture& picture, Tick now);
  // Over a map page, the tags clear of the `covered` boxes (the read-outs drawn over the map);
  // returns the layout drawn (for taps and tests).
  const TrafficLayout& DrawOnMap(QPainter& p, const TrafficPicture& picture, const TrafficMapView& view,
                                 const std::vector<PixelRect>& covered);
  // The banner while an alert stands, centred at the top of the page below `top`; nothing
  // without an alert.
  std::optional<TrafficBanner> Banner(const TrafficPicture& picture, DistanceUnit unit, int pageWidth, int top,
                                      int dotsPerInch) const;
  void DrawBanner(QPainter& p, const TrafficBanner& banner) const { painter_.DrawBanner(p, banner); }
  int Chimes() const { return chimes_; }

 private:
  TrafficPainter painter_;
  TrafficAlertChime chime_;
  std::unique_ptr<AlertSound> sound_;
  TrafficLayout layout_;
  int chimes_ = 0;
};

}  // namespace kestra
