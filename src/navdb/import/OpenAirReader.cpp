/*
 * Reads OpenAir text line by line and turns it into airspace rows with closed outlines in radians.
 * An AC record finishes the airspace before it and starts a new Pending, which the following
 * records fill; the end of the text finishes the last one. V records set a centre and direction
 * that later arcs of the same airspace use, so they must come first. A geometry record that cannot
 * be read discards the whole airspace, while other mistakes cost just their line; both go to
 * report_.
 */
#include "navdb/import/OpenAirReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Geodesy.h"
#include "navdb/import/ImportText.h"
#include "core/Numbers.h"
#include "core/AnsiText.h"
#include "platform/AtomicFile.h"

namespace kestra {
namespace {

using import::Number;
using import::Trim;
using import::Upper;

// Largest bearing step between two points of an arc; a full circle becomes 72 steps and 73 points.
constexpr double kArcStepDeg = 5.0;
constexpr size_t kPointsPerPart = 200;  // what one stored outline part holds
// Neighbouring parts share a point, so 200 parts hold at most 200 * 199 + 1 = 39801 points.
constexpr size_t kMaxParts = 200;

// Kinds and classes of the airspace row's TYPE byte.
constexpr uint8_t kKindBoundary = 0, kKindControlArea = 6, kKindControlZone = 7, kKindSua = 15;
constexpr uint8_t kNoClass = 15;
constexpr uint8_t kSuaDanger = 1, kSuaMoa = 2, kSuaProhibited = 3, kSuaRestricted = 4;

// "DD:MM:SS", "DD:MM.mm" or "DD.dddd" as degrees.
bool Sexagesimal(std::string_view text, double& deg) {
  double parts[3] = {0, 0, 0};
  int n = 0;
  while (true) {
    size_t colon = text.find(':');
    // Tested before the write below, so a fourth group cannot run past parts.
    if (n == 3) return false;
    if (!Number(text.substr(0, colon), parts[n++])) return false;
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  // The sign comes from the hemisphere letter, so a negative group is refused. 47:30:36 gives 47 +
  // 0.5 + 0.01 = 47.51.
  if (parts[0] < 0 || parts[1] < 0 || parts[1] >= 60 || parts[2] < 0 || parts[2] >= 60) return false;
  deg = parts[0] + parts[1] / 60 + parts[2] / 3600;
  return true;
}

// Packs the kind into the high four bits and the class or special-use type into the low four: "C"
// gives 6 << 4 | 2 = 0x62, "CTR" gives 0x7F. An unknown class still gets a usable boundary type,
// and `known` just tells the caller to report it.
uint8_t TypeOf(const std::string& cls, bool& known) {
  known = true;
  if (cls.size() == 1 && cls[0] >= 'A' && cls[0] <= 'G') return kKindControlArea << 4 | (cls[0] - 'A');
  if (cls == "CTR") return kKindControlZone << 4 | kNoClass;
  if (cls == "R") return kKindSua << 4 | kSuaRestricted;
  if (cls == "Q") return kKindSua << 4 | kSuaDanger;
  if (cls == "P") return kKindSua << 4 | kSuaProhibited;
  if (cls == "MOA") return kKindSua << 4 | kSuaMoa;
  // Wave windows, glider-prohibited zones, TMZ and RMZ have no kind of their own.
  known = cls == "W" || cls == "GP" || cls == "TMZ" || cls == "RMZ";
  return kKindBoundary << 4 | kNoClass;
}

}  // namespace

// The airspace being read, from its AC record until Finish. Once `bad` is set, its remaining
// records are skipped and Finish drops it. The limit flags tell a limit that was read from one
// that Finish has to fill in.
struct OpenAirReader::Pending {
  bool open = false;
  size_t line = 0;
  std::string fileName;
  AirspaceInput airspace;
  std::vector<std::pair<double, double>> points;  // degrees (lat, lon)
  double centreLat = 0, centreLon = 0;
  bool hasCentre = false;
  bool clockwise = true;
  bool bad = false;
  bool hasLower = false, hasUpper = false;
};

// Splits the text at its hemisphere letters: latitude before N or S, longitude from there to E or
// W. "39:30:00N 105:15:00W" gives 39.5 and -105.25. The outputs are written on success only, so a
// failed read leaves the caller's values as they were.
bool OpenAirReader::ParseCoordinate(std::string_view text, double& latDeg, double& lonDeg) {
  std::string t = Upper(Trim(text));
  size_t ns = t.find_first_of("NS");
  if (ns == std::string::npos) return false;
  size_t ew = t.find_first_of("EW", ns + 1);
  if (ew == std::string::npos || t.find_first_not_of(" \t", ew + 1) != std::string::npos) return false;
  double lat, lon;
  if (!Sexagesimal(Trim(std::string_view(t).substr(0, ns)), lat) ||
      !Sexagesimal(Trim(std::string_view(t).substr(ns + 1, ew - ns - 1)), lon)) {
    return false;
  }
  // Sexagesimal returns no negative values, so the upper limits are enough.
  if (lat > 90 || lon > 180) return false;
  latDeg = t[ns] == 'S' ? -lat : lat;
  lonDeg = t[ew] == 'W' ? -lon : lon;
  return true;
}

// Tries the named limits first, then takes the text apart as number, unit and reference, with
// capitals and without spaces. "FL 95" becomes FL95 and gives 9500 feet. A leftover that is not a
// listed reference fails the whole text, and `feet` is then unchanged.
bool OpenAirReader::ParseAltitude(std::string_view text, int32_t& feet, bool lower) {
  std::string t = Upper(Trim(text));
  t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
  if (t == "SFC" || t == "GND" || t == "SURFACE" || (lower && t == "0")) {
    feet = kAirspaceSurface;
    return true;
  }
  if (t == "UNL" || t == "UNLIM" || t == "UNLIMITED" || t == "UNLTD") {
    feet = kAirspaceUnlimited;
    return true;
  }
  double scale = 1.0;
  if (t.rfind("FL", 0) == 0) {
    t.erase(0, 2);
    scale = 100.0;
  }
  size_t digits = 0;
  while (digits < t.size() && ((t[digits] >= '0' && t[digits] <= '9') || t[digits] == '.')) ++digits;
  double value;
  if (digits == 0 || !Number(std::string_view(t).substr(0, digits), value)) return false;
  std::string unit = t.substr(digits);
  // MSL also starts with M but means feet here: "1000 MSL" stays 1000 feet, while "1000 M MSL" is
  // converted and leaves MSL as the reference. A flight level takes no metres.
  if (scale == 1.0 && unit.rfind("M", 0) == 0 && unit.rfind("MSL", 0) != 0) {
    value *= kFeetPerMetre;
    unit.erase(0, 1);
  } else if (unit.rfind("FT", 0) == 0) {
    // FT is tested before F, which would leave a stray T and fail the reference check.
    unit.erase(0, 2);
  } else if (unit.rfind("F", 0) == 0) {
    unit.erase(0, 1);
  }
  // The rows hold feet above sea level; a height above ground is taken as it stands.
  static const char* const kReferences[] = {"", "MSL", "AMSL", "ALT", "AGL", "AGND", "ASFC", "SFC", "GND"};
  if (std::find(std::begin(kReferences), std::end(kReferences), unit) == std::end(kReferences)) return false;
  value *= scale;
  // Applies after scaling: FL2000 is just accepted, FL2001 is not.
  if (value > 200000) return false;
  feet = RoundHalfAway(value);
  // Makes "0 FT AGL" the same surface mark as a bare "0".
  if (lower && feet == 0) feet = kAirspaceSurface;
  return true;
}

// Completes the pending airspace and stores it, or drops it. Does nothing when none is open, so
// the first AC record and a text without airspaces need no special case.
void OpenAirReader::Finish(Pending& p) {
  if (!p.open) return;
  p.open = false;
  const std::string name = p.airspace.name.empty() ? std::string("airspace") : p.airspace.name;
  // The record that set `bad` has already been reported.
  if (p.bad) return;
  if (p.points.size() < 3) {
    report_.Add(p.fileName, p.line, "Airspace " + name + " has fewer than three points; skipped.");
    return;
  }
  if (!p.hasLower) p.airspace.lower = kAirspaceSurface;
  if (!p.hasUpper) p.airspace.upper = kAirspaceUnlimited;
  // Closes the ring. The comparison is exact, so an end that differs by rounding gets the first
  // point appended as well.
  if (p.points.front() != p.points.back()) p.points.push_back(p.points.front());
  AirspaceInput& a = p.airspace;
  // Start values outside the range of degrees, so that the first point replaces them.
  a.south = a.west = 1000;
  a.north = a.east = -1000;
  for (const auto& [lat, lon] : p.points) {
    a.south = std::min(a.south, static_cast<float>(lat));
    a.north = std::max(a.north, static_cast<float>(lat));
    a.west = std::min(a.west, static_cast<float>(lon));
    a.east = std::max(a.east, static_cast<float>(lon));
  }
  a.centreLat = p.hasCentre ? p.centreLat : (a.south + a.north) / 2.0;
  a.centreLon = p.hasCentre ? p.centreLon : (a.west + a.east) / 2.0;
  size_t at = 0;
  // Stops when just the shared end point is left. 400 points, numbered from 0, give the parts
  // 0-199, 199-398 and 398-399.
  while (at + 1 < p.points.size()) {
    if (a.parts.size() == kMaxParts) {
      report_.Add(p.fileName, p.line, "Airspace " + name + " has too many points; its outline is cut short.");
      break;
    }
    size_t end = std::min(at + kPointsPerPart, p.points.size());
    std::vector<float> part;
    for (size_t i = at; i < end; ++i) {
      part.push_back(static_cast<float>(p.points[i].first * kRadPerDeg));
      part.push_back(static_cast<float>(p.points[i].second * kRadPerDeg));
    }
    a.parts.push_back(std::move(part));
    at = end - 1;  // the next part starts where this one ends
  }
  // Taken here at the end, so skipped airspaces use up no id.
  a.id = nextId_++;
  airspaces_.push_back(std::move(a));
}

bool OpenAirReader::ReadFile(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = path + ": File open error.";
    return false;
  }
  Read(text, path);
  // True means that the file could be read; problems in its content are found in report_.
  return true;
}

void OpenAirReader::Read(std::string_view text, const std::string& fileName) {
  Pending p;
  size_t lineNo = 0;
  size_t at = 0;
  // Holds lineNo by reference, so a message carries the line being read at that moment.
  auto problem = [&](const std::string& what) { report_.Add(fileName, lineNo, what); };
  // Appends an arc about the centre from one bearing to another, both ends included.
  auto arc = [&](double radiusNm, double fromDeg, double toDeg) {
    // From 350 to 10 degrees the sweep is 20 clockwise and -340 the other way.
    double sweep = p.clockwise ? PositiveModulo(toDeg - fromDeg, 360.0) : -PositiveModulo(fromDeg - toDeg, 360.0);
    if (sweep == 0) sweep = p.clockwise ? 360 : -360;  // equal bearings: the whole circle
    // A sweep of 22 degrees gives 5 steps of 4.4 each; a tiny one still gets one step and so two
    // points.
    int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kArcStepDeg)));
    double cLat = p.centreLat * kRadPerDeg, cLon = p.centreLon * kRadPerDeg;
    for (int i = 0; i <= steps; ++i) {
      // May run past 360 or below 0: 350 plus 20 ends at 370, the same direction as 10.
      double bearing = fromDeg + sweep * i / steps;
      GeoPoint q = DestinationPoint(cLat, cLon, radiusNm / kNmPerRad, bearing * kRadPerDeg);
      p.points.emplace_back(q.lat * kDegPerRad, q.lon * kDegPerRad);
    }
  };
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(at, end - at));
    at = end + 1;
    // Counted before blank and comment lines are skipped, so that reports match the lines of the
    // text.
    ++lineNo;
    if (line.empty() || line[0] == '*') continue;
    size_t cut = line.find_first_of(" \t");
    std::string code = Upper(line.substr(0, cut));
    std::string_view rest = cut == std::string_view::npos ? std::string_view() : Trim(line.substr(cut));
    if (code == "AC") {
      // Must come before p is replaced, or the previous airspace would be lost.
      Finish(p);
      // Also forgets the centre and sets the direction back to clockwise; neither carries over to
      // the next airspace.
      p = Pending();
      p.open = true;
      p.line = lineNo;
      p.fileName = fileName;
      bool known;
      p.airspace.type = TypeOf(Upper(rest), known);
      if (!known) problem("Airspace class \"" + std::string(rest) + "\" unknown; drawn as a boundary.");
      continue;
    }
    // Passed over before the check for an open airspace, so these records raise no message
    // wherever they stand.
    if (code == "SP" || code == "SB" || code == "AT" || code == "AY") continue;
    if (!p.open) {
      problem("Line outside an airspace (no AC before it); ignored.");
      continue;
    }
    // One message per discarded airspace is enough; reading resumes at the next AC.
    if (p.bad) continue;
    if (code == "AN") {
      p.airspace.name = Utf8ToAnsi(rest);
    } else if (code == "AG") {
      p.airspace.comm = Utf8ToAnsi(rest);
    } else if (code == "AF") {
      double mhz;
      if (Number(rest, mhz) && mhz > 0 && mhz < 1000) p.airspace.freqMHz = mhz;
      else problem("Frequency \"" + std::string(rest) + "\" not understood; ignored.");
    } else if (code == "AL" || code == "AH") {
      bool lower = code == "AL";
      int32_t feet;
      // On failure the flag is not set, and Finish fills in the widest limit for a side that was
      // never read.
      if (ParseAltitude(rest, feet, lower)) {
        (lower ? p.airspace.lower : p.airspace.upper) = feet;
        (lower ? p.hasLower : p.hasUpper) = true;
      } else {
        // Unknown limits are taken at their widest so the airspace is never shown smaller.
        problem(std::string(lower ? "Lower" : "Upper") + " limit \"" + std::string(rest) + "\" not understood; taken as " +
                (lower ? "the surface." : "unlimited."));
      }
    } else if (code == "DP") {
      double lat, lon;
      if (ParseCoordinate(rest, lat, lon)) p.points.emplace_back(lat, lon);
      else problem("Point \"" + std::string(rest) + "\" not understood; airspace skipped."), p.bad = true;
    } else if (code == "V") {
      std::string var = Upper(rest);
      size_t eq = var.find('=');
      std::string key(Trim(std::string_view(var).substr(0, eq == std::string::npos ? var.size() : eq)));
      std::string value = eq == std::string::npos ? "" : std::string(Trim(std::string_view(var).substr(eq + 1)));
      if (key == "X") {
        // A later X replaces the centre for the arcs that follow it; points already added stay.
        if (ParseCoordinate(value, p.centreLat, p.centreLon)) p.hasCentre = true;
        else problem("Centre \"" + value + "\" not understood; airspace skipped."), p.bad = true;
      } else if (key == "D") {
        if (value == "+" || value == "-") p.clockwise = value == "+";
        else problem("Direction \"" + value + "\" not understood; ignored.");
      }
    } else if (code == "DC" || code == "DA" || code == "DB") {
      if (!p.hasCentre) {
        problem("Arc or circle without a centre (V X=); airspace skipped.");
        p.bad = true;
        continue;
      }
      if (code == "DC") {
        double radius;
        if (!Number(rest, radius) || radius <= 0 || radius > 1000) {
          problem("Circle radius \"" + std::string(rest) + "\" not understood; airspace skipped.");
          p.bad = true;
          continue;
        }
        // Equal bearings make arc go the whole way round. The direction is put back afterwards,
        // because a later DA or DB record may still rely on it.
        bool saved = p.clockwise;
        p.clockwise = true;
        arc(radius, 0, 0);
        p.clockwise = saved;
        p.airspace.radius = radius;
      } else if (code == "DA") {
        double v[3];
        std::string_view r = rest;
        bool ok = true;
        for (int i = 0; i < 3 && ok; ++i) {
          size_t comma = r.find(',');
          // The first two values must be followed by a comma and the third must not: "10,270,290"
          // passes, "10,270" fails at the second value.
          ok = (i < 2) == (comma != std::string_view::npos) && Number(r.substr(0, comma), v[i]);
          if (comma != std::string_view::npos) r.remove_prefix(comma + 1);
        }
        if (!ok || v[0] <= 0 || v[0] > 1000) {
          problem("Arc \"" + std::string(rest) + "\" not understood; airspace skipped.");
          p.bad = true;
          continue;
        }
        // The values are the radius in nautical miles, then the start and end bearings in degrees.
        arc(v[0], v[1], v[2]);
      } else {
        size_t comma = rest.find(',');
        double lat1, lon1, lat2, lon2;
        if (comma == std::string_view::npos || !ParseCoordinate(rest.substr(0, comma), lat1, lon1) ||
            !ParseCoordinate(rest.substr(comma + 1), lat2, lon2)) {
          problem("Arc \"" + std::string(rest) + "\" not understood; airspace skipped.");
          p.bad = true;
          continue;
        }
        GeoPoint c{p.centreLat * kRadPerDeg, p.centreLon * kRadPerDeg};
        GeoPoint from{lat1 * kRadPerDeg, lon1 * kRadPerDeg}, to{lat2 * kRadPerDeg, lon2 * kRadPerDeg};
        // The first end point alone sets the radius; the second gives just its bearing.
        double radius = DistanceNm(c, from);
        double b1 = BearingDeg(c, from), b2 = BearingDeg(c, to);
        // The arc runs through the given end points themselves.
        p.points.emplace_back(lat1, lon1);
        // Index where arc will put its first point, a computed copy of the start that is removed
        // below. At least one more point follows it, so back() is the arc's computed end and gives
        // way to the exact one.
        size_t first = p.points.size();
        arc(radius, b1, b2);
        if (p.points.size() > first) p.points.erase(p.points.begin() + first);  // repeats lat1/lon1
        p.points.back() = {lat2, lon2};
      }
    } else {
      problem("Record \"" + code + "\" not known; ignored.");
    }
  }
  // No AC record follows the last airspace, so it is completed here.
  Finish(p);
}

}  // namespace kestra
