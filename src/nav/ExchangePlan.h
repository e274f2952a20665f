#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Geodesy.h"

namespace kestra {

// What another planner's file says a waypoint is.
enum class WaypointKind { kUnknown, kAirport, kVor, kNdb, kFix, kUser };

// "airport", "VOR", "NDB", "fix", "user waypoint", "waypoint": the kind in the pilot's words.
std::string_view KindWord(WaypointKind kind);

// One waypoint as a plan file of another program holds it, before it is matched to our data.
struct ExchangeWaypoint {
  std::string ident;  // the file's identifier, as written there
  WaypointKind kind = WaypointKind::kUnknown;
  GeoPoint position;  // radians; empty when the file gives none
  int altitudeFt = kNoAltitude;
  std::string name;  // the file's longer name or comment, when it has one
};

// A flight plan on its way in or out of a file of another program: the waypoints in flight
// order and, from a reader, what it did not take (procedures, a second route) in the pilot's
// words.
struct ExchangePlan {
  std::string name;
  std::vector<ExchangeWaypoint> waypoints;
  std::vector<std::string> notes;
};

// Plans longer than this are not flight plans (a whole waypoint database, say); readers
// refuse them.
inline constexpr size_t kMaxExchangeWaypoints = 1000;

}  // namespace kestra
