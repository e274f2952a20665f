/*
 * Turns a traffic picture into CSV text, one line per target in the picture's order. A value that
 * equals its "unknown" constant leaves its field empty, but its comma is still written, so the
 * columns stay in line with kCsvHeader.
 */
#include "TrafficPrinter.h"

#include <cstdio>

namespace kestra::nmeatool {

namespace {

std::string Formatted(const char* pattern, double value) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

std::string TrafficPrinter::Row(const TrafficTarget& t) {
  std::string row;
  if (t.id == kFlarmAlarmId) {
    row = "alarm";  // FLARM's own alarm, about an aircraft it sends no $PFLAA for
  } else {
    char address[16];
    std::snprintf(address, sizeof address, "%06X", static_cast<unsigned>(t.id.address));
    row = address;
  }
  row += "," + t.callsign + ",";
  // Without a position one comma is enough: it parts the empty latitude from the empty longitude,
  // and the commas around them are added outside this branch.
  if (t.placed) row += Formatted("%.5f", t.position.lat * kDegPerRad) + "," + Formatted("%.5f", t.position.lon * kDegPerRad);
  else row += ",";
  row += ",";
  if (t.altitudeFt != kNoAltitude) row += std::to_string(t.altitudeFt);
  row += ",";
  if (t.trackTrueDeg != kNoAngle) row += Formatted("%.0f", t.trackTrueDeg);
  row += ",";
  if (t.speedKt != kNoAngle) row += Formatted("%.0f", t.speedKt);
  row += ",";
  if (t.verticalSpeedFpm != kNoClimb) row += std::to_string(t.verticalSpeedFpm);
  row += "," + Formatted("%.1f", t.ageS);
  return row;
}

std::string TrafficPrinter::Rows(const TrafficPicture& picture) {
  std::string rows;
  for (const TrafficTarget& t : picture.targets) rows += Row(t) + "\n";
  return rows;
}

}  // namespace kestra::nmeatool
