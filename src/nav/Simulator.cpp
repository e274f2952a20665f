/*
 * Applies the pilot's keys and the auto-steer to the simulated aircraft's heading, speed and
 * altitude, and smooths the track shown. Starting and manual turns stamp a shared key time, which
 * holds the auto-steer back for its quiet period.
 */
#include "nav/Simulator.h"

#include <cstdlib>

#include "core/Numbers.h"

namespace kestra {

void Simulator::ResetMotion() {
  speedKt = kNoAngle;
  trackMag = kNoAngle;
  prevPosition.Reset();
  headingMag = kNoHeading;
  lastTick = 0;
}

void Simulator::Start(const GeoPoint& start) {
  position = start;
  speedKt = kStartSpeedKt;
  lastTick = 0;
  trackMag = 0.0;
  headingMag = 0;
  lastKeyTick = clock_.Now();
}

void Simulator::TurnSimulator(int delta) {
  if (headingMag == kNoHeading) return;
  // Adding 720 keeps the dividend positive for left turns: heading 3 with delta -5 gives 718 % 360
  // = 358.
  headingMag = (headingMag + 720 + delta) % 360;
}

void Simulator::ManualTurn(int delta) {
  lastKeyTick = clock_.Now();
  TurnSimulator(delta);
}

void Simulator::Climb() {
  if (on) altitudeFt += 100;
}

void Simulator::Descend() {
  if (on && altitudeFt != 0) altitudeFt -= 100;
}

void Simulator::SpeedUp() {
  if (on && speedKt < kMaxSpeedKt) speedKt += 10.0;
}

void Simulator::SlowDown() {
  if (on && speedKt > 0.0) speedKt -= 10.0;
}

void Simulator::UpdateTrack(const GeoPoint& p, double magneticBearing, double northAsMagnetic) {
  if (!SamePlace(prevPosition, p)) {
    int r = RoundHalfAway(magneticBearing);
    if (r == 0) r = 360;
    // lastTrackRounded is the track shown before the current one. After 90 then 91, a new 90 is
    // ignored, while 92 is taken.
    const int current = RoundHalfAway(trackMag);
    // Alternating between two neighbouring degrees would make the track flicker.
    if (!(std::abs(r - current) == 1 && r == lastTrackRounded)) {
      lastTrackRounded = current;
      trackMag = r;
    }
  } else if (trackMag == kNoAngle) {
    trackMag = RoundHalfAway(northAsMagnetic);
  }
}

void Simulator::AutoSteer(double bearingToActiveMag, double currentTrack) {
  if (!on || lastKeyTick == 0 || !autoSteer || bearingToActiveMag == kNoAngle) return;
  if (TicksSince(lastKeyTick, clock_.Now()) < kAutoSteerQuietMs) return;
  // The difference is taken off the heading, at most 5 degrees a step: 12 turns by -5, 3 turns by
  // -3.
  const int d = AngleDifference(bearingToActiveMag, currentTrack);
  if (std::abs(d) >= 5)
    TurnSimulator(d > 0 ? -5 : 5);
  else if (std::abs(d) >= 1)
    TurnSimulator(-d);
}

}  // namespace kestra
