/*
 * Finds a record for each waypoint of an imported plan, or makes a user fix for it, and explains
 * the outcome in words. Match takes the waypoints in order. MatchOne searches the database and
 * then the pilot's own fixes; if both fail for a waypoint with a position, it returns a new-fix
 * outcome that still lacks its key. NameNewFix completes that one by looking at the earlier
 * matches, so the order of the list matters. The finished list then yields both the plan text and
 * the summary for the pilot.
 */
#include "nav/WaypointMatcher.h"

#include <cctype>
#include <cstdio>

#include "core/PositionText.h"
#include "core/TextCase.h"
#include "navdb/FixRecord.h"
#include "nav/RouteText.h"

namespace kestra {

std::string_view KindWord(WaypointKind kind) {
  switch (kind) {
    case WaypointKind::kAirport: return "airport";
    case WaypointKind::kVor: return "VOR";
    case WaypointKind::kNdb: return "NDB";
    case WaypointKind::kFix: return "fix";
    case WaypointKind::kUser: return "user waypoint";
    case WaypointKind::kUnknown: break;
  }
  return "waypoint";
}

namespace {

constexpr size_t kUserFixPrefixLength = 4;  // "f.U."
// A name of this length still fits into a key once the prefix is in front of it.
constexpr size_t kMaxUserFixName = kMaxKeyLength - kUserFixPrefixLength;
constexpr int kMaxNameTries = 99;

WaypointKind KindOfRecord(const NavRecord& record) {
  const int type = record.GetType();
  // The tests run in order of precedence, and a record with none of these bits counts as a fix.
  if (type & kTypeAirportBit) return WaypointKind::kAirport;
  if (type & kTypeVor) return WaypointKind::kVor;
  if (type & kTypeNdb) return WaypointKind::kNdb;
  return WaypointKind::kFix;
}

// An identifier that can stand in a ".fp" line and a key.
bool UsableIdent(std::string_view ident) {
  // White space would end the identifier in a plan line, "@" starts the altitude suffix and ";"
  // starts a comment, so none of them may be part of it.
  if (ident.empty()) return false;
  for (char c : ident)
    if (std::isspace(static_cast<unsigned char>(c)) || c == '@' || c == ';' || c == '\0') return false;
  return true;
}

std::string AltitudeText(int feet) { return feet == kNoAltitude ? std::string() : ", " + std::to_string(feet) + " ft"; }

std::string NameOf(const NavRecord& record) {
  std::string name = record.GetName() ? record.GetName() : "";
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string Distance(double nm) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f nm", nm);
  return text;
}

}  // namespace

// Prefers the identifier, then the name, then "WPT". Characters other than letters, digits, "-"
// and "_" are dropped and the rest is put in capitals: "U.Mill 2" becomes "MILL2". Text made only
// of digits, signs, dots and blanks counts as no name, so an identifier "1234" falls through to
// the name.
std::string WaypointMatcher::UserFixNameFor(std::string_view ident, std::string_view name) {
  auto clean = [](std::string_view text) {
    // A place named by its coordinates ("+41.373_-73.735") has no name to keep.
    if (text.find_first_not_of("0123456789+-._ ") == std::string_view::npos) return std::string();
    if (StartsWithIgnoringCase(text, "U.")) text.remove_prefix(2);
    std::string out;
    for (char c : text) {
      // Cutting here keeps the key built from the result within its limit.
      if (out.size() == kMaxUserFixName) break;
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') out += AsciiUpper(c);
    }
    return out;
  };
  std::string result = clean(ident);
  if (result.empty()) result = clean(name);
  return result.empty() ? "WPT" : result;
}

// The order of the keys is a ranking, because Nearest replaces a find only by a strictly closer
// one. For a waypoint without a position the first key found wins: airport, VOR, NDB, fix, then
// user fix.
std::vector<std::string> WaypointMatcher::CandidateKeys(std::string_view ident, WaypointKind kind) const {
  std::vector<std::string> keys;
  auto add = [&](std::string key) {
    // Keys that are too long are left out, and duplicates keep their first place.
    if (key.size() > kMaxKeyLength) return;
    for (const std::string& k : keys)
      if (k == key) return;
    keys.push_back(std::move(key));
  };
  const std::string as = std::string(ident);
  const std::string upper = AsciiUpper(ident);
  const bool any = kind == WaypointKind::kUnknown;
  if (any || kind == WaypointKind::kAirport) {
    add("a." + upper);
    // Airports of a lettered region may be stored with or without their letter.
    if (const char letter = sources_.icaoLetter) {
      // With the letter K, "KJFK" tries a.KJFK and then a.JFK, while "JFK" tries a.JFK and then
      // a.KJFK.
      if (upper.size() > 1 && upper.front() == letter) add("a." + upper.substr(1));
      else add("a." + std::string(1, letter) + upper);
    }
  }
  if (any || kind == WaypointKind::kVor) add("v." + upper);
  if (any || kind == WaypointKind::kNdb) add("n." + upper);
  if (any || kind == WaypointKind::kFix) add("f." + upper);
  if (any || kind == WaypointKind::kUser) {
    // The spelling of the file comes before the capitals, so "Home" tries f.U.Home before
    // f.U.HOME.
    for (const std::string& name : {as, upper}) {
      add(StartsWithIgnoringCase(name, "U.") ? "f." + name : "f.U." + name);
      add("f." + name);  // a system fix ("F-3", "JFK.R04L")
    }
  }
  return keys;
}

std::unique_ptr<NavRecord> WaypointMatcher::Nearest(const ExchangeWaypoint& waypoint, WaypointKind kind,
                                                    double& distanceNm) const {
  std::unique_ptr<NavRecord> best;
  for (const std::string& key : CandidateKeys(waypoint.ident, kind)) {
    const NavRecord* record = sources_.find ? sources_.find(key, waypoint.position) : nullptr;
    if (!record || !record->position.IsValid()) continue;
    // Without a position in the file each candidate is at distance 0, so the first one stays.
    const double d = waypoint.position.IsValid() ? DistanceNm(record->position, waypoint.position) : 0.0;
    // distanceNm is written only together with a find; the caller may use it only when the result
    // is not null.
    if (!best || d < distanceNm) {
      best = record->Clone();  // the next look-up may reuse the record found
      distanceNm = d;
    }
  }
  return best;
}

// Goes from the strongest evidence to the weakest: the stated kind, any kind, an own fix by name,
// an own fix at the place, and last a new fix. Each success returns at once, so every later step
// may assume that the earlier ones failed.
WaypointMatch WaypointMatcher::MatchOne(const ExchangeWaypoint& w) const {
  WaypointMatch m;
  m.altitudeFt = w.altitudeFt;
  m.position = w.position;
  const bool located = w.position.IsValid();
  const std::string shown = w.ident.empty() ? (w.name.empty() ? std::string("(no name)") : w.name) : w.ident;
  // Without the callback no record counts as the pilot's own.
  auto isOwn = [&](const NavRecord& record) { return sources_.isOwnFix && sources_.isOwnFix(record.GetKey()); };
  auto describe = [&](const NavRecord& record) {
    const std::string key = record.GetKey();
    if (isOwn(record)) {
      return key.rfind("f.U.", 0) == 0 ? "your user fix " + key.substr(kUserFixPrefixLength)
                                       : "the plan's own fix " + key.substr(2);
    }
    const std::string name = NameOf(record);
    std::string text = std::string(KindWord(KindOfRecord(record)));
    if (!name.empty() && name != w.ident) text += " " + name;
    return text;
  };
  auto matched = [&](const NavRecord& record, std::string_view remark) {
    m.outcome = WaypointMatch::Outcome::kMatched;
    m.record = record.Clone();
    m.key = record.GetKey();
    m.ownFix = isOwn(record);
    m.text = shown + ": " + describe(record) + std::string(remark) + AltitudeText(w.altitudeFt);
    // m belongs to the enclosing method and is moved out here, so a call of this lambda must be
    // returned directly and m not touched again.
    return std::move(m);
  };

  double distance = 0;
  std::unique_ptr<NavRecord> nearest;
  if (UsableIdent(w.ident)) {
    nearest = Nearest(w, w.kind, distance);
    // With no position to compare, the identifier alone decides, and the remark tells the pilot
    // so.
    if (nearest && !located) return matched(*nearest, " (the file gives no position)");
    // The database first; the pilot's own fixes below, so that they are named as such.
    if (nearest && distance <= kMatchRadiusNm && !isOwn(*nearest)) return matched(*nearest, "");
    // The file may have the kind wrong. A record of another kind is accepted only within the
    // radius, and the text names the file's claim.
    if (w.kind != WaypointKind::kUnknown) {
      double anyDistance = 0;
      std::unique_ptr<NavRecord> other = Nearest(w, WaypointKind::kUnknown, anyDistance);
      if (other && anyDistance <= kMatchRadiusNm && !isOwn(*other))
        return matched(*other, " (the file says " + std::string(KindWord(w.kind)) + ")");
    }
  }
  if (!located) {
    m.text = shown + ": left out: the file gives no position and the database does not know it";
    return m;
  }
  // The pilot's own fixes: by name within the radius, or at this very place by any name.
  if (UsableIdent(w.ident)) {
    double ownDistance = 0;
    std::unique_ptr<NavRecord> byName = Nearest(w, WaypointKind::kUser, ownDistance);
    if (byName && ownDistance <= kMatchRadiusNm && isOwn(*byName)) return matched(*byName, "");
  }
  // An own fix at the same place is reused under its own name, which spares the pilot a second fix
  // there.
  if (const NavRecord* own = sources_.ownFixAt ? sources_.ownFixAt(w.position) : nullptr) return matched(*own, "");

  m.outcome = WaypointMatch::Outcome::kNewUserFix;
  m.ownFix = true;
  // `nearest` is still the find of the first search. If it is not an own fix it lies outside the
  // radius, so its distance explains why it was not used. Both texts end before the name, which
  // NameNewFix appends.
  if (nearest && !isOwn(*nearest)) {
    m.text = shown + ": the " + std::string(KindWord(KindOfRecord(*nearest))) + " of that name lies " +
             Distance(distance) + " from the file's position; made the user fix ";
  } else {
    m.text = shown + ": not in the database; made the user fix ";
  }
  return m;
}

std::vector<WaypointMatch> WaypointMatcher::Match(const ExchangePlan& plan) const {
  std::vector<WaypointMatch> matches;
  matches.reserve(plan.waypoints.size());
  for (const ExchangeWaypoint& w : plan.waypoints) {
    WaypointMatch m = MatchOne(w);
    // The list does not yet hold this waypoint, so NameNewFix compares it only with those before
    // it.
    if (m.outcome == WaypointMatch::Outcome::kNewUserFix) NameNewFix(w, matches, m);
    matches.push_back(std::move(m));
  }
  return matches;
}

void WaypointMatcher::NameNewFix(const ExchangeWaypoint& w, const std::vector<WaypointMatch>& earlier,
                                 WaypointMatch& m) const {
  const std::string shown = w.ident.empty() ? w.name : w.ident;
  // A place this plan made a fix for already (a round trip back to it) is that fix again.
  for (const WaypointMatch& e : earlier) {
    if (e.outcome == WaypointMatch::Outcome::kNewUserFix && SamePlace(e.position, w.position)) {
      m.key = e.key;
      m.sameFixAsBefore = true;
      // This replaces the text begun by MatchOne, which announced a newly made fix.
      m.text = shown + ": the user fix " + m.key.substr(kUserFixPrefixLength) + " again" + AltitudeText(w.altitudeFt);
      return;
    }
  }
  // Names given earlier in this plan are checked too, because those fixes exist only in the list
  // so far.
  auto taken = [&](const std::string& key) {
    if (sources_.userFixTaken && sources_.userFixTaken(key)) return true;
    for (const WaypointMatch& e : earlier)
      if (e.outcome == WaypointMatch::Outcome::kNewUserFix && e.key == key) return true;
    return false;
  };
  const std::string base = UserFixNameFor(w.ident, w.name);
  std::string name = base;
  for (int n = 2; taken("f.U." + name) && n <= kMaxNameTries; ++n) {
    const std::string digits = "-" + std::to_string(n);
    // The base is shortened so that the number fits: a taken "MILL" becomes "MILL-2", while a base
    // of full length loses its last two characters to "-2".
    name = base.substr(0, kMaxUserFixName - digits.size()) + digits;
  }
  // The loop ends either on a free name or after "-99", so the last name has to be tested once
  // more.
  if (taken("f.U." + name)) {
    m.outcome = WaypointMatch::Outcome::kLeftOut;
    m.ownFix = false;
    m.text = shown + ": left out: every user-fix name for it is taken";
    return;
  }
  m.key = "f.U." + name;
  m.text += name + " at the file's position" + AltitudeText(w.altitudeFt);
}

std::string PlanTextOf(const std::vector<WaypointMatch>& matches) {
  std::string text;
  for (const WaypointMatch& m : matches) {
    if (m.outcome == WaypointMatch::Outcome::kLeftOut) continue;
    text += m.key;
    if (m.altitudeFt != kNoAltitude) text += AltitudeSuffix(m.altitudeFt);
    // Own fixes carry their position on the line: the record's when one was matched, otherwise the
    // file's.
    if (m.ownFix) text += " " + FormatDecimal(m.record ? m.record->position : m.position);
    text += "\r\n";
  }
  return text;
}

std::string ImportListText(std::string_view fileName, const ExchangePlan& plan,
                           const std::vector<WaypointMatch>& matches) {
  int found = 0, made = 0, leftOut = 0;
  for (const WaypointMatch& m : matches) {
    switch (m.outcome) {
      case WaypointMatch::Outcome::kMatched: ++found; break;
      // A return to a fix made earlier counts in the total but in none of the three groups. Five
      // waypoints with three found and one new fix visited twice read as 5, 3, 1 and 0.
      case WaypointMatch::Outcome::kNewUserFix: made += m.sameFixAsBefore ? 0 : 1; break;
      case WaypointMatch::Outcome::kLeftOut: ++leftOut; break;
    }
  }
  std::string text(fileName);
  if (!plan.name.empty()) text += " (" + plan.name + ")";
  text += ": " + std::to_string(matches.size()) + (matches.size() == 1 ? " waypoint, " : " waypoints, ") +
          std::to_string(found) + " found in your data, " + std::to_string(made) +
          (made == 1 ? " new user fix, " : " new user fixes, ") + std::to_string(leftOut) + " left out.\n";
  for (const WaypointMatch& m : matches) text += m.text + "\n";
  for (const std::string& note : plan.notes) text += note + "\n";
  // The lines are joined with a newline after each, and the last one is taken off again.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace kestra
