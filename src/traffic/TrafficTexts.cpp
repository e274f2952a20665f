/*
 * Turns the values of a traffic picture into short texts and list rows. The small formatters
 * return an empty string for an unknown value, and the row and alert builders rely on that to
 * leave parts out. Nothing here keeps state, and the order of the targets is taken as the picture
 * gives it.
 */
#include "traffic/TrafficTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestra {

std::string RelativeAltitudeTag(int relativeAltitudeFt) {
  if (relativeAltitudeFt == kNoAltitude) return {};
  // Rounds halves away from zero: 449 ft gives "+04", 450 gives "+05" and -50 gives "-01". Zero
  // hundreds is handled before a sign is chosen.
  const long hundreds = std::lround(relativeAltitudeFt / 100.0);
  if (hundreds == 0) return "00";
  char text[8];
  std::snprintf(text, sizeof text, "%c%02ld", hundreds > 0 ? '+' : '-', std::min(std::labs(hundreds), 99L));
  return text;
}

VerticalTrend TrendOf(int verticalSpeedFpm) {
  // Tested first so that the marker for an unknown rate is not compared as if it were a real one.
  if (verticalSpeedFpm == kNoClimb) return VerticalTrend::kLevel;
  if (verticalSpeedFpm >= kTrendFpm) return VerticalTrend::kClimbing;
  if (verticalSpeedFpm <= -kTrendFpm) return VerticalTrend::kDescending;
  return VerticalTrend::kLevel;
}

std::string ClockText(int clock) {
  if (clock < 1 || clock > 12) return {};
  return std::to_string(clock) + " o'clock";
}

std::string TrafficName(const TrafficTarget& target) {
  if (!target.callsign.empty()) return target.callsign;
  if (target.id == kFlarmAlarmId) return "FLARM";
  char text[16];
  // Keeps the low 24 bits and pads with zeros: 0x1A2 becomes "0001A2".
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(target.id.address & 0xFFFFFF));
  return text;
}

std::string TrafficDistanceText(double distanceNm, DistanceUnit unit) {
  if (distanceNm == kNoDistance) return {};
  std::string label;
  const double shown = ToDisplayUnit(distanceNm, unit, &label);
  char text[32];
  // The limit is 9.95 rather than 10 because 9.96 with one decimal would read "10.0"; it now reads
  // "10".
  std::snprintf(text, sizeof text, shown < 9.95 ? "%.1f %s" : "%.0f %s", shown, label.c_str());
  return text;
}

std::vector<TrafficListRow> TrafficListRows(const TrafficPicture& picture, DistanceUnit unit,
                                            const std::function<double(double)>& toMagnetic, size_t maxRows) {
  std::vector<TrafficListRow> rows;
  for (const TrafficTarget& t : picture.targets) {
    // The picture is already sorted by distance, so stopping here drops the farthest.
    if (rows.size() >= maxRows) break;
    TrafficListRow row;
    row.name = TrafficName(t);
    if (t.distanceNm != kNoDistance) row.distance = ToDisplayUnit(t.distanceNm, unit);
    // Rounding can reach 360, as 359.6 does, and the remainder makes that 0. toMagnetic must not
    // give a negative angle, as % keeps the sign and -1 means no bearing.
    if (t.bearingTrueDeg != kNoAngle) row.bearingMag = static_cast<int>(std::lround(toMagnetic(t.bearingTrueDeg))) % 360;
    row.altitude = RelativeAltitudeTag(t.relativeAltitudeFt);
    if (t.threat == TrafficThreat::kAlert) row.altitude += row.altitude.empty() ? "ALERT" : " ALERT";
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string TrafficAlertDetail(const TrafficAlert& alert, DistanceUnit unit) {
  std::string detail;
  for (const std::string& part : {ClockText(alert.clock), TrafficDistanceText(alert.target.distanceNm, unit),
                                  RelativeAltitudeTag(alert.target.relativeAltitudeFt)}) {
    // Skipping empty parts before adding the separator avoids a leading or doubled gap.
    if (part.empty()) continue;
    if (!detail.empty()) detail += "  ";
    detail += part;
  }
  return detail;
}

}  // namespace kestra
