#pragma once
#include "core/Geodesy.h"
#include "platform/Clock.h"

namespace kestra {

// The simulated aircraft that replaces the receiver: a position dead-reckoned every tick from
// a magnetic heading and a ground speed, an altitude the pilot sets, and an auto-steer toward
// the active waypoint. The document switches it on and off and routes its keys here.
class Simulator {
 public:
  static constexpr int kNoHeading = 1000;
  static constexpr int kDefaultAltitudeFt = 2000;
  static constexpr double kStartSpeedKt = 150.0;
  static constexpr double kMaxSpeedKt = 700.0;
  static constexpr Tick kAutoSteerQuietMs = 5000;

  explicit Simulator(const TickClock& clock) : clock_(clock) {}

  // The part of the navigation reset that concerns the simulator (the position stays).
  void ResetMotion();
  // Switched on at `start`: heading north at 150 kt, auto-steer 5 s after now.
  void Start(const GeoPoint& start);

  // heading = (heading + 720 + delta) mod 360; nothing without a heading.
  void TurnSimulator(int delta);
  // The turn keys: remember the time of the manual turn, then turn.
  void ManualTurn(int delta);
  void Climb();    // +100 ft
  void Descend();  // -100 ft, not below 0
  void SpeedUp();  // +10 kt below 700 kt
  void SlowDown(); // -10 kt above 0
  void ToggleAutoSteer() { autoSteer = !autoSteer; }

  // Dead reckoning since the last step along the heading, converted to true by
  // `trueFromMagnetic`.
  template <typename TrueFromMagnetic>
  void DeadReckon(TrueFromMagnetic trueFromMagnetic) {
    if (headingMag == kNoHeading) return;
    const Tick now = clock_.Now();
    if (lastTick != 0) {
      prevPosition = position;
      // Radians flown: seconds x knots / 3600 / nm per radian.
      const double d = TicksSince(lastTick, now) * 0.001 * speedKt * 8.080228018492267e-8;
      position = DestinationPoint(prevPosition.lat, prevPosition.lon, d,
                                  trueFromMagnetic(headingMag) * kRadPerDeg);
    }
    lastTick = now;
  }
  // The track made good from the last movement (magnetic bearing, rounded, one-degree flicker
  // filter); `magneticBearing` is the magnetic bearing from the previous position to `p`.
  void UpdateTrack(const GeoPoint& p, double magneticBearing, double northAsMagnetic);
  // One auto-steer step toward the waypoint at `bearingToActiveMag`.
  void AutoSteer(double bearingToActiveMag, double currentTrack);

  bool on = false;
  GeoPoint position;
  GeoPoint prevPosition;
  int headingMag = kNoHeading;
  double trackMag = kNoAngle;
  double speedKt = kNoAngle;
  int altitudeFt = kDefaultAltitudeFt;
  Tick lastTick = 0;
  Tick lastKeyTick = 0;
  bool autoSteer = true;
  int lastTrackRounded = 0;

 private:
  const TickClock& clock_;
};

}  // namespace kestra
