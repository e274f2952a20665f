#pragma once
#include <functional>
#include <optional>
#include <string>

#include "display/common/PixelShapes.h"
#include "platform/Clock.h"
#include "traffic/TrafficPicture.h"
#include "traffic/TrafficReport.h"

namespace kestra {

// The "TRAFFIC" alert that every page shows while an alert stands: the word large, below it
// the clock position, distance and relative altitude, in a box centred at the top of the page.
struct TrafficBanner {
  std::string title;
  std::string detail;
  PixelRect box;
  PixelRect titleBox;
  PixelRect detailBox;  // empty when there is no detail
};

struct BannerMeasure {
  std::function<int(const std::string&)> titleWidth;
  std::function<int(const std::string&)> detailWidth;
  int titleHeight = 0;
  int detailHeight = 0;
};

// The banner centred on `centreX`, its top at `top`, never wider than the page.
TrafficBanner LayOutTrafficBanner(const std::string& detail, int centreX, int top, int pageWidth,
                                  const BannerMeasure& measure, int dotsPerInch);

// When the chime sounds: as an alert begins, when another aircraft becomes the alert, and when
// FLARM raises the level of the one shown; not again while the same alert stands, nor for an
// alert of the same aircraft that comes back within the quiet time (one that hovers at the
// edge of the rule).
class TrafficAlertChime {
 public:
  static constexpr Tick kQuietMs = 10000;

  // Once per tick with the picture's alert; true when the chime is to sound now.
  bool Update(const std::optional<TrafficAlert>& alert, Tick now);

 private:
  bool active_ = false;
  bool sounded_ = false;
  TrafficId id_;
  int level_ = 0;
  Tick soundedAt_ = 0;
};

}  // namespace kestra
