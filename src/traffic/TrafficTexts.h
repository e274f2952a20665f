#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Units.h"
#include "traffic/TrafficPicture.h"

namespace kestra {

// The texts the pages show of the traffic, the same on every page and list.

// Relative altitude in hundreds of feet with its sign, two digits: "+05", "-12"; "00" within
// 50 ft; "+99" and "-99" beyond; empty when unknown.
std::string RelativeAltitudeTag(int relativeAltitudeFt);

// Climbing or descending at 500 fpm or more, as collision-avoidance displays mark it.
enum class VerticalTrend { kLevel, kClimbing, kDescending };
inline constexpr int kTrendFpm = 500;
VerticalTrend TrendOf(int verticalSpeedFpm);

// "2 o'clock"; empty for 0 (unknown).
std::string ClockText(int clock);

// The name a target goes by: its call sign, else its address in six hexadecimal digits
// ("FLARM" for the alarm of a FLARM without a $PFLAA of its own).
std::string TrafficName(const TrafficTarget& target);

// The distance in the pilot's unit with one decimal below 10, none above: "0.4 nm", "12 km";
// empty when unknown.
std::string TrafficDistanceText(double distanceNm, DistanceUnit unit);

// One line of the Nearest page's TRAFFIC list: the name, the distance in the pilot's unit,
// the magnetic bearing from the aircraft (-1 without one), and the relative altitude with the
// alert or proximate mark ("+05 ALERT").
struct TrafficListRow {
  std::string name;
  double distance = 0;
  int bearingMag = -1;
  std::string altitude;
};
// The rows of the picture, nearest first, at most `maxRows`; targets without a distance last.
std::vector<TrafficListRow> TrafficListRows(const TrafficPicture& picture, DistanceUnit unit,
                                            const std::function<double(double)>& toMagnetic, size_t maxRows);

// The alert's words: "TRAFFIC" and, below it, clock position, distance and relative altitude,
// "2 o'clock  0.4 nm  +03" (the parts the target does not tell are left out).
inline constexpr const char* kTrafficAlertTitle = "TRAFFIC";
std::string TrafficAlertDetail(const TrafficAlert& alert, DistanceUnit unit);

}  // namespace kestra
