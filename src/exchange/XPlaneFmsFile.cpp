/*
 * Converts between X-Plane's line-based plan text and an ExchangePlan. Reading splits the text
 * into lines, checks the two opening lines, takes the route's ends from the header up to NUMENR,
 * and then reads exactly as many waypoint lines as that line announces. Writing produces the same
 * sequence, with the cycle number worked out from the date passed in. The small helpers above the
 * class's methods keep numbers strict and identifiers free of blanks, because the format separates
 * its fields by blanks alone.
 */
#include "exchange/XPlaneFmsFile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>


namespace kestra {

namespace {

constexpr std::time_t kCycle2001 = 1577923200;  // 2020-01-02 00:00 UTC
constexpr std::time_t kSecondsPerDay = 86400;
constexpr int kDaysPerCycle = 28;

// Not a full inverse of TypeNumber: an unlisted type such as 5 becomes kUnknown, which is written
// back as 28.
WaypointKind KindOf(int type) {
  switch (type) {
    case 1: return WaypointKind::kAirport;
    case 2: return WaypointKind::kNdb;
    case 3: return WaypointKind::kVor;
    case 11: return WaypointKind::kFix;
    case 28: return WaypointKind::kUser;
    default: return WaypointKind::kUnknown;
  }
}

int TypeNumber(WaypointKind kind) {
  switch (kind) {
    case WaypointKind::kAirport: return 1;
    case WaypointKind::kNdb: return 2;
    case WaypointKind::kVor: return 3;
    case WaypointKind::kFix: return 11;
    case WaypointKind::kUser:
    case WaypointKind::kUnknown: break;
  }
  return 28;
}

// The words of a line.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// errno is cleared first because strtol sets it on overflow but does not reset it on success. The
// whole text must be consumed, so "12x" fails, and so does an empty string.
bool WholeNumber(const std::string& text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0' && !text.empty();
}

// The finite check turns away "nan", "inf" and overflows such as "1e999". The caller's range tests
// rely on it, since a NaN compares false with both limits and would pass them.
bool RealNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && !text.empty() && std::isfinite(value);
}

// An identifier as one word, never empty: a line's fields are told apart by the blanks
// between them.
std::string Word(const std::string& ident) {
  // "PORT A" becomes "PORT_A"; left as it was, it would read as two fields and shift the via,
  // altitude and coordinates by one.
  std::string word = ident.empty() ? "WPT" : ident;
  for (char& c : word)
    if (std::isspace(static_cast<unsigned char>(c))) c = '_';
  return word;
}

}  // namespace

// Example: 10 January 2021 lies in the cycle that began on 31 December 2020. That day's tm_yday is
// 365, 365 / 28 is 13, and the result is 2014. The next cycle begins on 28 January 2021, with
// tm_yday 27, and gives 2101.
int XPlaneFmsFile::AiracCycle(std::time_t when) {
  // The cycle's first day, then its number within that day's year.
  const long long cycles = static_cast<long long>(std::floor(static_cast<double>(when - kCycle2001) /
                                                             (kDaysPerCycle * kSecondsPerDay)));
  // The year is taken from the cycle's first day and not from `when`, because a cycle may run over
  // New Year. The floor above makes days before the reference date count backwards, where integer
  // division would round towards zero.
  const std::time_t start = kCycle2001 + static_cast<std::time_t>(cycles * kDaysPerCycle * kSecondsPerDay);
  std::tm utc{};
  gmtime_r(&start, &utc);
  return (utc.tm_year % 100) * 100 + utc.tm_yday / kDaysPerCycle + 1;
}

// Returns an error text, or an empty string on success. The plan is built in a local and moved to
// `out` at the very end, so a failure leaves `out` untouched.
std::string XPlaneFmsFile::ReadPlan(std::string_view text, const std::string& fileName, ExchangePlan& out) {
  // A UTF-8 byte order mark would otherwise stick to the "I" of the first line and fail the check
  // on it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // "\r\n" counts as one line end, while a lone "\r" or "\n" also ends a line. Blank lines stay
    // in `lines`, so the numbers in error texts match those of the file.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  auto problem = [&](size_t index, const std::string& what) {
    return fileName + ":" + std::to_string(index + 1) + ": " + what;
  };
  size_t i = 0;
  // Skips blank lines and returns an empty list at the end of the text. Afterwards `i` is one past
  // the line returned, which is why the errors below use i - 1.
  auto nextLine = [&]() -> std::vector<std::string> {
    while (i < lines.size()) {
      std::vector<std::string> words = Words(lines[i++]);
      if (!words.empty()) return words;
    }
    return {};
  };
  std::vector<std::string> words = nextLine();
  if (words.size() != 1 || (words[0] != "I" && words[0] != "A"))
    return problem(i ? i - 1 : 0, "not an X-Plane flight plan (it must start with a line \"I\")");
  words = nextLine();
  if (words.empty() || words[0] != "1100") {
    if (!words.empty() && words[0] == "3")
      return problem(i - 1, "an X-Plane 10 plan (version 3); Kestra reads those of X-Plane 11 and 12 (1100)");
    return problem(i ? i - 1 : 0, "not an X-Plane 11 or 12 flight plan (the second line must be \"1100 Version\")");
  }
  ExchangePlan plan;
  long count = -1;
  std::string departure, destination;
  // Header lines may come in any order; NUMENR ends the loop by setting a count of at least 1.
  while (count < 0) {
    words = nextLine();
    if (words.empty()) return fileName + ": the file ends before its NUMENR line";
    const std::string& key = words[0];
    if (key == "NUMENR") {
      if (words.size() < 2 || !WholeNumber(words[1], count) || count < 1)
        return problem(i - 1, "NUMENR must give the number of waypoints");
      // Checked before any waypoint is read, so the announced number cannot make the list grow
      // past the limit.
      if (count > static_cast<long>(kMaxExchangeWaypoints))
        return problem(i - 1, "more than " + std::to_string(kMaxExchangeWaypoints) + " waypoints: that is no flight plan");
    } else if (words.size() >= 2 && (key == "SID" || key == "STAR" || key == "APP")) {
      const char* kind = key == "SID" ? "departure procedure " : key == "STAR" ? "arrival procedure " : "approach ";
      plan.notes.push_back("Left out: the " + std::string(kind) + words[1] + " (Kestra flies no procedures).");
    } else if (key == "ADEP" || key == "DEP") {
      if (words.size() >= 2) departure = words[1];
    } else if (key == "ADES" || key == "DES") {
      if (words.size() >= 2) destination = words[1];
    }
    // CYCLE, runways and transitions say nothing about the route's waypoints.
  }
  bool airways = false;
  for (long n = 0; n < count; ++n) {
    words = nextLine();
    if (words.empty())
      return fileName + ": NUMENR says " + std::to_string(count) + " waypoints, the file has " + std::to_string(n);
    const size_t line = i - 1;
    long type = 0;
    double altitude = 0, lat = 0, lon = 0;
    if (words.size() < 6 || !WholeNumber(words[0], type) || !RealNumber(words[3], altitude) ||
        !RealNumber(words[4], lat) || !RealNumber(words[5], lon))
      return problem(line, "a waypoint line must read \"type ident via altitude lat lon\"");
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180)
      return problem(line, "waypoint " + words[1] + ": " + words[4] + " " + words[5] +
                               " are not degrees of latitude and longitude");
    if (altitude < -2000 || altitude > 100000)
      return problem(line, "waypoint " + words[1] + ": " + words[3] + " is not an altitude in feet");
    ExchangeWaypoint w;
    w.kind = KindOf(static_cast<int>(type));
    w.ident = words[1];
    w.position = GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg);
    // An altitude of zero or below leaves the field at its default, as 0 stands for "none" in this
    // format.
    if (altitude > 0) w.altitudeFt = static_cast<int>(std::lround(altitude));
    const std::string& via = words[2];
    // Any other word in this field is taken for an airway. The flag leads to a single note,
    // however many legs use one.
    if (via != "DRCT" && via != "ADEP" && via != "ADES" && via != "DEP" && via != "DES") airways = true;
    plan.waypoints.push_back(std::move(w));
  }
  if (airways) plan.notes.push_back("Airways are flown straight from each of the file's waypoints to the next.");
  // front() and back() are valid because the count was at least 1. ADEP KSEA and ADES KPDX give
  // "KSEA TO KPDX"; without those lines the first and last waypoints supply the names. A lone
  // waypoint whose two names agree is not repeated.
  plan.name = departure.empty() ? plan.waypoints.front().ident : departure;
  const std::string& last = destination.empty() ? plan.waypoints.back().ident : destination;
  if (plan.waypoints.size() > 1 || last != plan.name) plan.name += " TO " + last;
  out = std::move(plan);
  return {};
}

std::string XPlaneFmsFile::WritePlan(const ExchangePlan& plan, std::time_t now) {
  std::string text = "I\n1100 Version\n";
  char line[256];
  std::snprintf(line, sizeof line, "CYCLE %04d\n", AiracCycle(now));
  text += line;
  if (plan.waypoints.empty()) return text + "NUMENR 0\n";
  const ExchangeWaypoint& first = plan.waypoints.front();
  const ExchangeWaypoint& last = plan.waypoints.back();
  const bool fromAirport = first.kind == WaypointKind::kAirport, toAirport = last.kind == WaypointKind::kAirport;
  text += (fromAirport ? "ADEP " : "DEP ") + Word(first.ident) + "\n";
  text += (toAirport ? "ADES " : "DES ") + Word(last.ident) + "\n";
  text += "NUMENR " + std::to_string(plan.waypoints.size()) + "\n";
  for (size_t i = 0; i < plan.waypoints.size(); ++i) {
    const ExchangeWaypoint& w = plan.waypoints[i];
    // The first test wins, so a plan of a single airport is marked ADEP. A user point or navaid at
    // either end gets DRCT, matching the DEP and DES lines above.
    const char* via = i == 0 && fromAirport ? "ADEP" : i + 1 == plan.waypoints.size() && toAirport ? "ADES" : "DRCT";
    const std::string ident = Word(w.ident);
    // Only the numbers pass through the fixed buffer; the identifier is appended as a string, so a
    // long one is not cut. Positions are held in radians and written in degrees.
    std::snprintf(line, sizeof line, " %.6f %.6f %.6f\n",
                  w.altitudeFt == kNoAltitude ? 0.0 : static_cast<double>(w.altitudeFt), w.position.lat * kDegPerRad,
                  w.position.lon * kDegPerRad);
    text += std::to_string(TypeNumber(w.kind)) + " " + ident + " " + via + line;
  }
  return text;
}

}  // namespace kestra
