#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/Geodesy.h"
#include "navdb/NavRecord.h"

namespace kestra {

class FlightPlan;
class NavDatabase;
class PlanFixes;
class UserFixes;

// Everything a key can be found in, as the document holds it at the moment of the look-up.
struct LookupSources {
  FlightPlan* plan = nullptr;
  const NavRecord* directTo = nullptr;  // the direct-to record, when flying one
  std::string activeKey;                // key of the active waypoint
  NavDatabase* database = nullptr;
  GeoPoint near;                        // prefer records near here
  char icaoLetter = 0;                  // region letter of airport identifiers, 0 for none
  const UserFixes* userFixes = nullptr;
  PlanFixes* planFixes = nullptr;
  std::function<double(double)> trueFromMagnetic;
};

// Finds the record of a key: plan copies, the direct-to record, the database (with the region
// letter rules), user and system fixes, then the constructed forms "f.<airport>.R<runway>"
// (a runway threshold) and "f.<navaid>.BBBDD" (magnetic bearing BBB, distance DD nm), which
// become system fixes on first use.
class RecordLookup {
 public:
  struct Result {
    const NavRecord* record = nullptr;
    // Found in the database, the fixes or constructed: the document refreshes its copy of the
    // active waypoint's record from it.
    bool fromData = false;
  };

  static Result Lookup(std::string_view key, LookupSources& sources);

 private:
  static const NavRecord* FindInData(std::string_view key, LookupSources& sources);
  static const NavRecord* Construct(std::string_view key, LookupSources& sources);
  static const NavRecord* RunwayThreshold(std::string_view key, std::string_view airport,
                                          std::string_view runway, LookupSources& sources);
  static const NavRecord* BearingDistanceFix(std::string_view key, std::string_view navaid,
                                             std::string_view digits, LookupSources& sources);
};

// True when a text starts with a two-character key prefix such as "a." or "f.".
bool HasKeyPrefix(std::string_view text);

}  // namespace kestra
