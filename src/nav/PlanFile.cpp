/*
 * Writes plans as ".fp" text and reads them back, converting FliteStar exports on the way. A
 * FliteStar file is first split into ".fp" files on disk, and one of these is then read like any
 * other plan, so both formats end in the same loader callback.
 */
#include "nav/PlanFile.h"

#include <cstdio>

#include "core/PositionText.h"
#include "core/StringTable.h"
#include "core/TextCase.h"
#include "core/TextEncoding.h"
#include "core/ValueRange.h"
#include "nav/RouteText.h"
#include "platform/AtomicFile.h"

namespace kestra {

namespace {

// A dot before the last slash belongs to a directory, not an extension: "/plans.d/trip" is
// returned whole, while "/plans.d/trip.txt" loses its ".txt".
std::string BaseOf(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

bool ReadNarrowed(const std::string& path, std::string& text) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  text = NarrowTwoByteText(bytes);
  return true;
}

// One FWP line's ".fp" line; false when its ten fields do not read.
bool ConvertWaypoint(const std::string& fields, const PlanFile::Lookup& lookup, std::string& line) {
  char source = 0, type = 0, latHemi = 0, lonHemi = 0;
  // One more than the 63 characters the scan below accepts, leaving room for the terminating null;
  // change both together.
  char ident[64];
  int latDeg = 0, lonDeg = 0, altitude = 0;
  double latMin = 0, lonMin = 0;
  if (std::sscanf(fields.c_str(), "%c %c %63s %c %d %lf %c %d %lf %d", &source, &type, ident, &latHemi, &latDeg,
                  &latMin, &lonHemi, &lonDeg, &lonMin, &altitude) != 10)
    return false;
  // Minutes below 60 and a place on the earth, or the line does not read.
  if (!(latMin >= 0 && latMin < 60 && lonMin >= 0 && lonMin < 60)) return false;
  // The sign is applied after the minutes are added, so 37 degrees 30 minutes S gives -37.5 and
  // not -36.5.
  double lat = (latDeg + latMin / 60) * (latHemi == 'S' ? -1 : 1);
  double lon = (lonDeg + lonMin / 60) * (lonHemi == 'W' ? -1 : 1);
  if (!ranges::kLatitude.Contains(lat) || !ranges::kLongitude.Contains(lon)) return false;
  GeoPoint position(lat * kRadPerDeg, lon * kRadPerDeg);
  std::string suffix;
  // The suffix is in hundreds of feet: 8500 becomes "@85.0". Zero or less means no altitude is
  // written.
  if (altitude > 0) {
    char text[32];
    std::snprintf(text, sizeof text, "@%.1lf", altitude * 0.01);
    suffix = text;
  }
  // Airports, VORs and NDBs keep their letter, intersections and unknown fixes become fixes;
  // any other letter (FliteStar's own 'f' included) means the identifier has no type.
  char prefix = (type == 'a' || type == 'v' || type == 'n') ? type : (type == 'i' || type == '?') ? 'f' : 0;
  // The braces build a two-character string such as "v."; parentheses would take the letter as a
  // repeat count.
  std::string key = prefix ? std::string{prefix, '.'} + ident : std::string(ident);
  auto asSystemFix = [&] { return "f.F-" + std::string(ident) + suffix + " " + FormatDecimal(position) + "\r\n"; };
  // A 'p' waypoint keeps its key only if the lookup finds a record less than 10 nm from the file's
  // position. Otherwise it becomes a fix carrying its own coordinates, so a different navaid with
  // the same identifier cannot move the route. Sources other than 'p' and 'u' yield an empty line,
  // which still counts as success.
  if (source == 'p') {
    const NavRecord* record = lookup ? lookup(key) : nullptr;
    line = record && DistanceNm(record->position, position) < 10.0 ? key + suffix + "\r\n" : asSystemFix();
  } else if (source == 'u') {
    line = asSystemFix();
  } else {
    line.clear();
  }
  return true;
}

}  // namespace

std::string PlanFile::WriteText(const FlightPlan& plan, const FixPosition& fixPosition) {
  std::string text;
  for (size_t i = 0; i < plan.Count(); ++i) {
    const PlanEntry& entry = plan.EntryAt(i);
    text += entry.id;
    if (entry.altitude != kNoAltitude) text += AltitudeSuffix(entry.altitude);
    if (fixPosition) {
      if (std::optional<GeoPoint> position = fixPosition(entry.id)) text += " " + FormatDecimal(*position);
    }
    text += "\r\n";
  }
  return text;
}

std::string PlanFile::Read(const std::string& path, const Lookup& lookup, const LoadRouteText& load) {
  const bool planFile = EndsWithIgnoringCase(path, ".FP");
  const bool fliteStar = !planFile && EndsWithIgnoringCase(path, ".TXT");
  if (!planFile && !fliteStar) return LoadString(strings::kUnsupportedFileType);
  std::string text;
  if (!ReadNarrowed(path, text)) return LoadString(strings::kInvalidFormat);
  if (fliteStar) {
    if (!ImportFliteStar(text, path, lookup)) return LoadString(strings::kInvalidFormat);
    // Plan 0 of the export was written under this name, so that is the plan loaded here.
    if (!ReadNarrowed(BaseOf(path) + ".fp", text)) return LoadString(strings::kInvalidFormat);
  }
  return load(text);
}

bool PlanFile::ImportFliteStar(std::string_view text, const std::string& path, const Lookup& lookup) {
  // Negative until the first FPL line, so nothing is written before a plan has begun.
  int current = -1;
  std::string collected;
  size_t start = 0;
  while (start < text.size()) {
    // Breaking at either character makes a CR LF pair produce an extra empty line, which is
    // skipped below.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::string head = line.substr(0, 4);
    if (head == "FPL ") {
      int number = 0;
      if (std::sscanf(line.c_str() + 4, "%d", &number) != 1) return false;
      // A plan is complete only when the next header arrives. For trip.txt with plans 0 and 1, the
      // "FPL 1" line writes trip.fp, and the call after the loop writes trip_1.fp.
      if (number > 0 && current >= 0) WriteConvertedPlan(path, collected, current);
      current = number;
      collected.clear();
    } else if (head == "FWP ") {
      std::string converted;
      if (!ConvertWaypoint(line.substr(4), lookup, converted)) return false;
      collected += converted;
    }
  }
  if (current >= 0) WriteConvertedPlan(path, collected, current);
  return true;
}

void PlanFile::WriteConvertedPlan(const std::string& path, const std::string& text, int number) {
  std::string name = BaseOf(path) + (number > 0 ? "_" + std::to_string(number) : std::string()) + ".fp";
  WriteFileAtomically(name, text);
}

}  // namespace kestra
