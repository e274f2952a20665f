#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geodesy.h"
#include "navdb/NavRecord.h"

namespace kestra {

class PlanFixes;

// Expands a typed route ("KHPN V16 CMK V229 KBDL") into waypoint tokens: every airway between
// two points becomes the fixes the airway connects them by, airway-to-airway junctions and
// crossings included. Identifiers keep their "@" altitude suffixes.
class RouteExpander {
 public:
  using Lookup = std::function<const NavRecord*(std::string_view)>;
  // The route texts of an airway (one per airway section, fix identifiers in airway order).
  using AirwayRoutes = std::function<std::vector<std::string>(std::string_view)>;

  RouteExpander(Lookup lookup, AirwayRoutes airways, PlanFixes& planFixes);
  // An identifier that is not found may then be missing for the expired data's sake: the
  // error says so.
  void SetDataExpired(bool expired) { dataExpired_ = expired; }

  // The expanded tokens in `result`; an error text, empty on success.
  std::string ExpandRoute(std::string_view text, std::vector<std::string>& result);
  std::string ExpandTokens(const std::vector<std::string>& tokens, std::vector<std::string>& result);

  // Where two airways' fix chains cross, treating each segment as a straight line in the
  // longitude/latitude plane; with each airway's index of the later fix of its crossing segment.
  struct Crossing {
    GeoPoint point;
    size_t laterFixA = 0;
    size_t laterFixB = 0;
  };
  static std::optional<Crossing> FindCrossing(const std::vector<std::optional<GeoPoint>>& a,
                                              const std::vector<std::optional<GeoPoint>>& b);

 private:
  struct Airway;
  std::string ExpandAirway(const std::vector<std::string>& tokens, size_t i, std::vector<std::string>& result,
                           bool& finished);
  std::optional<std::string> KeyOf(std::string_view ident);
  std::vector<std::optional<GeoPoint>> Positions(const std::vector<std::string>& fixes);
  // Typed identifiers and airways in any letter case: a token found as typed stays (a user fix
  // may be named in lower case), else its upper-case form is taken when that is known.
  void MatchLetterCase(std::vector<std::string>& tokens);
  bool IsAirway(const std::string& name);

  Lookup lookup_;
  AirwayRoutes airwayRoutes_;
  PlanFixes& planFixes_;
  bool dataExpired_ = false;
  std::map<std::string, std::vector<std::vector<std::string>>, std::less<>> airways_;
};

// The identifier of a route token: the text before "@".
std::string_view TokenIdent(std::string_view token);

}  // namespace kestra
