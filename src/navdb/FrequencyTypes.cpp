/*
 * Translates between the index of a frequency type and its names. A single table holds both names,
 * and the position in it is the type's index: two functions index it after a range test, and the
 * reverse look-up searches it from the start.
 */
#include "navdb/FrequencyTypes.h"

#include <cstring>

namespace kestra {
namespace {

// Both members point to string literals, which live as long as the program, so the look-ups hand
// them out without copying.
struct FrequencyType {
  const char* shortName;
  const char* longName;
};

// The order is part of the meaning: an entry inserted in the middle would renumber all that
// follow, and "UNK" must stay at kFrequencyTypeUnknown. With too few entries the rest would hold
// null pointers, which strcmp must not be given.
constexpr FrequencyType kTypes[kFrequencyTypeCount] = {
    {"ACC", "AREA CONTROL CENTER"},
    {"ACP", "AIRLIFT COMMAND POST"},
    {"APP", "APPROACH CONTROL"},
    {"ARR", "ARRIVAL CONTROL"},
    {"ATIS", "AUTOMATIC TERMINAL INFO  SVC"},
    {"AWOS", "AUTOMATIC WEATHER OBSERVING STATION"},
    {"CLD", "CLEARANCE DELIVERY"},
    {"DEP", "DEPARTURE CONTROL"},
    {"DIR", "DIRECTOR (RADAR/APPROACH CONTROL)"},
    {"EMR", "EMERGENCY"},
    {"FSS", "FLIGHT SERVICE STATION"},
    {"GCA", "GROUND CONTROL APPROACH"},
    {"GCO", "GROUND COMMUNICATIONS OUTLET"},
    {"GND", "GROUND CONTROL"},
    {"GTE", "GATE CONTROL"},
    {"HEL", "HELICOPTER FREQUENCY"},
    {"INFO", "INFORMATION"},
    {"MULT", "MULTICOM"},
    {"ODP", "PARAMETERS (FRENCH RADIO)"},
    {"OPS", "OPERATIONS"},
    {"RDO", "RADIO"},
    {"RDR", "RADAR ONLY FREQUENCY"},
    {"RFSS", "REMOTE FLIGHT SERVICE STATION"},
    {"RMP", "RAMP CONTROL"},
    {"ARSA", "AIRPORT RADAR SERVICE AREA"},
    {"TCA", "TERMINAL CONTROL AREA"},
    {"TRSA", "TERMINAL RADAR SERVICE AREA"},
    {"TWR", "TOWER"},
    {"UNIC", "UNICOM OR CTAF/UNICOM"},
    {"CTAF", "COMMON TRAFFIC ADVISORY FREQUENCY"},
    {"A/G", "AIR/GROUND"},
    {"A/D", "APPROACH/DEPARTURE CONTROL"},
    {"CNTR", "AIR ROUTE TRAFFIC CONTROL CENTER"},
    {"GCCD", "GROUND CONTROL/CLEARANCE DELIVERY"},
    {"POST", "COMMAND POST"},
    {"PTD", "PILOT TO DISPATCHER"},
    {"PMSV", "PILOT TO METRO SERVICE"},
    {"AAS", "AIRPORT ADVISORY SERVICE"},
    {"ARTC", "AIR ROUTE TRAFFIC CONTROL"},
    {"PFLT", "PREFLIGHT"},
    {"SFA", "SINGLE FREQUENCY APPROACH"},
    {"MISC", "MISCELLANEOUS"},
    {"CAC", "CENTRALIZED APPROACH CONTROL"},
    {"AFIS", "AERODROME FLIGHT INFO SERVICE"},
    {"RCO", "REMOTE COMMUNICATIONS OUTLET"},
    {"ASOS", "AUTOMATED SURFACE OBSERVATION SYSTEM"},
    {"FCC", "FLIGHT COMMUNICATIONS CENTER"},
    {"FOC", "FLIGHT OPERATIONS CENTER"},
    {"UNK", "UNKNOWN FREQ-TYPE IN .UDB FILE"},
};

}  // namespace

const char* FrequencyShortName(int type) {
  // The range test also catches -1, the type of a FrequencyRecord not yet set, and gives an empty
  // string, never null.
  return type >= 0 && type < kFrequencyTypeCount ? kTypes[type].shortName : "";
}

const char* FrequencyLongName(int type) {
  return type >= 0 && type < kFrequencyTypeCount ? kTypes[type].longName : "";
}

int FrequencyTypeFromShortName(const char* shortName) {
  if (!shortName) return -1;
  for (int i = 0; i < kFrequencyTypeCount; ++i) {
    // The comparison is case-sensitive: "TWR" gives 27, "twr" gives -1.
    if (std::strcmp(kTypes[i].shortName, shortName) == 0) return i;
  }
  // An unmatched name gives -1, not kFrequencyTypeUnknown; a caller that wants the "UNK" type must
  // choose it itself.
  return -1;
}

}  // namespace kestra
