#include "display/common/DisplayScale.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"

namespace kestra {

namespace {

constexpr double kFactorSteps = 20.0;
// A panel reported with fewer or more logical pixels per inch than these has a size the
// system does not really know (a projector, a virtual screen, an EDID of zeros).
constexpr double kLeastBelievableDpi = 40.0;
constexpr double kMostBelievableDpi = 800.0;

bool Believable(double dpi) { return std::isfinite(dpi) && dpi >= kLeastBelievableDpi && dpi <= kMostBelievableDpi; }

}  // namespace

DisplayScale::DisplayScale(const ScreenFacts& facts) {
  if (facts.windowWidth > 0 && facts.windowHeight > 0) {
    const double ratio = std::min(static_cast<double>(facts.windowWidth) / kDesignWidth,
                                  static_cast<double>(facts.windowHeight) / kDesignHeight);
    factor_ = std::clamp(std::round(ratio * kFactorSteps) / kFactorSteps, kSmallestFactor, kLargestFactor);
  }
  logicalDpi_ = Believable(facts.logicalDpi) ? facts.logicalDpi : 96.0;
  panelDpi_ = Believable(facts.physicalDpi) ? facts.physicalDpi : logicalDpi_;
  devicePixelRatio_ = std::isfinite(facts.devicePixelRatio) && facts.devicePixelRatio >= 1.0
                          ? std::min(facts.devicePixelRatio, 8.0)
                          : 1.0;
}

int DisplayScale::Px(double designPx) const {
  const int px = RoundHalfAway(designPx * factor_);
  if (designPx > 0 && px < 1) return 1;
  return px;
}

int DisplayScale::Mm(double millimetres) const { return RoundHalfAway(millimetres / 25.4 * panelDpi_); }

int DisplayScale::AtLeastTouch(int px) const { return std::max(px, TouchTarget()); }

}  // namespace kestra
