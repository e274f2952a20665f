#pragma once
#include <string>

namespace kestra {

// The altitude the pilot reads on the altimeter becomes the correction added to the
// receiver's altitude. `entered` is in metres when `metres` is set, else in feet;
// `uncorrectedFt` the receiver's own altitude (kNoAltitude unknown), `shownFt` the altitude
// shown before. Without `enabled` there is no correction (kNoAltCorrection).
int AltitudeCorrectionFor(double entered, bool metres, int uncorrectedFt, int shownFt, bool enabled);

// The altitude as the dialog shows it: feet, or metres rounded.
int AltitudeShown(int feet, bool metres);

// The dialog's two fields as typed: the altimeter's reading (needed only while the adjustment
// is enabled) in metres or feet, and the minutes until the next question. Empty when both
// read and lie in range, else the message saying what is wrong.
std::string CheckAltitudeEntry(const std::string& altitudeText, bool metres, bool enabled,
                               const std::string& minutesText, double& altitude, int& minutes);

}  // namespace kestra
