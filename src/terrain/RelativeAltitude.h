#pragma once

namespace kestra {

// What the document knows when the map asks for the altitude to colour terrain against.
struct RelativeAltitudeInputs {
  bool editMode = false;
  int altMode = 0;                // "AltMode": 0 absolute, 1 relative
  double groundSpeedKt = 1000;    // 1000 = unknown
  int approachSetting = 65;       // "Approach" speed in knots
  int altitudeFt = -2147483647 - 1;  // including the altitude correction; INT_MIN unknown
};

// The altitude for relative terrain colouring, or INT_MIN when absolute colours apply: in
// edit mode, with "AltMode" 0, and on the ground (known ground speed below half the approach
// speed; 65 kt when that setting is below 1 or 1000).
int RelativeAltitude(const RelativeAltitudeInputs& in);

}  // namespace kestra
