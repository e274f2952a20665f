/*
 * Tracks the speed with two flags and a wide gap between the limits: for an approach speed of 70
 * it arms at 80, warns at 70, disarms at 50, and must reach 80 again before another warning.
 */
#include "display/alarms/GearWarning.h"

#include <algorithm>

namespace kestra {

void GearWarning::Update(double v, int approachKt) {
  if (!armed_) {
    if (v >= approachKt + 10) {
      armed_ = true;
      warning_ = false;
    }
    return;
  }
  // For an approach speed of 30 the floor gives 20, not 10.
  double low = std::max(approachKt - 20, 20);
  if (v <= low) {
    armed_ = false;
    warning_ = false;
  } else if (v <= approachKt && !warning_) {
    warning_ = true;
  }
}

bool GearWarning::Acknowledge() {
  if (!warning_) return false;
  warning_ = false;
  armed_ = false;
  return true;
}

}  // namespace kestra
