#include "AttitudeState.h"

#include <cmath>

namespace vanta {

namespace {

// Into -180..180, so a roll offset taken near 180 degrees still reads sensibly.
double Wrap180(double deg) {
  double r = std::fmod(deg + 180.0, 360.0);
  if (r < 0) r += 360.0;
  return r - 180.0;
}

}  // namespace

bool AttitudeState::Accept(std::string_view sentence) {
  std::optional<Attitude> a = ParseAttitudeSentence(sentence);
  if (!a) return false;
  raw_ = *a;
  hasAttitude_ = true;
  quietTicks_ = -1;  // the next tick is not a quiet one
  return true;
}

bool AttitudeState::Tick() {
  if (quietTicks_ < kStaleTicks) ++quietTicks_;
  return hasAttitude_ && !Stale();
}

void AttitudeState::Reset() {
  rollOffset_ = raw_.roll;
  pitchOffset_ = raw_.pitch;
}

Attitude AttitudeState::Shown() const {
  Attitude a = raw_;
  a.roll = Wrap180(raw_.roll - rollOffset_);
  a.pitch = std::fmax(-90.0, std::fmin(90.0, raw_.pitch - pitchOffset_));
  return a;
}

}  // namespace vanta
