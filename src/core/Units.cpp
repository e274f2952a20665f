/*
 * Maps the stored unit number to a DistanceUnit and scales nautical values by that unit's factor;
 * knots convert with the same factors because the hour is unchanged.
 */
#include "core/Units.h"

#include "core/Geodesy.h"

namespace kestra {

DistanceUnit DistanceUnitOf(int gsUnit) {
  switch (gsUnit) {
    case 1: return DistanceUnit::kStatuteMiles;
    case 2: return DistanceUnit::kKilometres;
    default: return DistanceUnit::kNauticalMiles;
  }
}

double ToDisplayUnit(double valueNm, DistanceUnit unit, std::string* label) {
  switch (unit) {
    case DistanceUnit::kStatuteMiles:
      if (label) *label = "mi";
      return valueNm * kStatuteMilesPerNm;
    case DistanceUnit::kKilometres:
      if (label) *label = "km";
      return valueNm * kKmPerNm;
    case DistanceUnit::kNauticalMiles:
      break;
  }
  // Reached for nautical miles and for any value outside the enum, so a label is always set when
  // asked for.
  if (label) *label = "nm";
  return valueNm;
}

}  // namespace kestra
