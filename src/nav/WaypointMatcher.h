#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nav/ExchangePlan.h"
#include "navdb/NavRecord.h"

namespace kestra {

// A waypoint of another program's plan is the record of our data when one of its identifier
// lies within this distance of the file's position.
inline constexpr double kMatchRadiusNm = 1.0;

// Where the matcher looks, as the document holds it at the moment of the import.
struct MatchSources {
  // The record of a key ("v.CMK", "f.U.HOME") nearest to `near` (to the aircraft when `near` is
  // empty): the database, the user fixes and the system fixes; null when none is known. The
  // record may be reused by the next call.
  std::function<const NavRecord*(std::string_view key, const GeoPoint& near)> find;
  // One of the pilot's user fixes or the plan's system fixes at this very place, or null.
  std::function<const NavRecord*(const GeoPoint& position)> ownFixAt;
  // True for a key of a user fix or a system fix (its position goes with it into a ".fp" line).
  std::function<bool(std::string_view key)> isOwnFix;
  // True for a key a user fix has already.
  std::function<bool(std::string_view key)> userFixTaken;
  char icaoLetter = 0;  // region letter of airport identifiers ("K"), 0 for none
};

// What became of one waypoint of the file.
struct WaypointMatch {
  enum class Outcome { kMatched, kNewUserFix, kLeftOut };

  Outcome outcome = Outcome::kLeftOut;
  std::string key;                    // the record's key, or the key of the user fix to make
  std::unique_ptr<NavRecord> record;  // a copy of the matched record
  GeoPoint position;                  // where the new user fix goes
  int altitudeFt = kNoAltitude;
  bool ownFix = false;                // a user or system fix: its ".fp" line carries the position
  bool sameFixAsBefore = false;       // a new user fix this plan visited already
  std::string text;                   // its line of the list, in the pilot's words
};

// Matches the waypoints of another program's plan to our data: by identifier and kind where
// the file gives the kind, else the nearest record of the identifier, in either case only
// within kMatchRadiusNm of the file's position; then one of the pilot's own fixes at that very
// place. What matches nothing becomes a new user fix at the file's position, named after the
// file's identifier; a waypoint without position that matches nothing is left out.
class WaypointMatcher {
 public:
  explicit WaypointMatcher(MatchSources sources) : sources_(std::move(sources)) {}

  std::vector<WaypointMatch> Match(const ExchangePlan& plan) const;

  // The user-fix name for a file's identifier: letters (in capitals), digits, '-' and '_',
  // at most as long as a key allows; "WPT" when nothing is left.
  static std::string UserFixNameFor(std::string_view ident, std::string_view name);

 private:
  WaypointMatch MatchOne(const ExchangeWaypoint& waypoint) const;
  // Gives a new user fix its name, free among the user fixes and the plan's earlier new ones
  // ("LAKE1", else "LAKE1-2", ...).
  void NameNewFix(const ExchangeWaypoint& waypoint, const std::vector<WaypointMatch>& earlier,
                  WaypointMatch& match) const;
  // A copy of the record nearest to the file's position among the keys `kind` allows; null
  // when there is none.
  std::unique_ptr<NavRecord> Nearest(const ExchangeWaypoint& waypoint, WaypointKind kind, double& distanceNm) const;
  std::vector<std::string> CandidateKeys(std::string_view ident, WaypointKind kind) const;

  MatchSources sources_;
};

// The ".fp" text of the matches, one line each (left-out waypoints have none).
std::string PlanTextOf(const std::vector<WaypointMatch>& matches);
// The list the pilot sees once after opening: a heading with the counts, a line per waypoint,
// then the reader's notes.
std::string ImportListText(std::string_view fileName, const ExchangePlan& plan,
                           const std::vector<WaypointMatch>& matches);

}  // namespace kestra
