#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Geodesy.h"
#include "nav/FlightPlan.h"

namespace kestra {

// Flight-plan files: ".fp" (one waypoint key per line, "@" altitude suffix, and the position
// for the user's and the system's own fixes) and the text export of FliteStar (".txt", several
// plans, converted into ".fp" files beside it).
class PlanFile {
 public:
  // The position to write after a key: set for user and system fixes only.
  using FixPosition = std::function<std::optional<GeoPoint>(const std::string& key)>;
  using Lookup = std::function<const NavRecord*(std::string_view key)>;
  // Loads a route text, one entry per line; returns its error text.
  using LoadRouteText = std::function<std::string(const std::string& text)>;

  static std::string WriteText(const FlightPlan& plan, const FixPosition& fixPosition);
  // Reads a plan file by its name (".fp" or FliteStar ".txt", any case) and loads it;
  // an error text, empty on success.
  static std::string Read(const std::string& path, const Lookup& lookup, const LoadRouteText& load);
  // Converts a FliteStar text into ".fp" files beside `path`; false on a malformed line
  // (files written before it stay).
  static bool ImportFliteStar(std::string_view text, const std::string& path, const Lookup& lookup);
  // base.fp for plan 0 (or less), base_N.fp for plan N; a file that cannot be written is
  // left out silently.
  static void WriteConvertedPlan(const std::string& path, const std::string& text, int number);
};

}  // namespace kestra
