#pragma once

namespace kestra {

// The landing-gear reminder: armed once the aircraft has flown 10 kt above the approach
// speed, it warns when the speed falls to the approach speed, and disarms near the ground
// speed of taxiing (20 kt below the approach speed, never under 20 kt).
class GearWarning {
 public:
  void Update(double groundSpeedKt, int approachKt);
  // A key or click: clears the warning and disarms; true when there was one.
  bool Acknowledge();

  bool Armed() const { return armed_; }
  bool Warning() const { return warning_; }

 private:
  bool armed_ = false;
  bool warning_ = false;
};

}  // namespace kestra
