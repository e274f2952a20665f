#pragma once
#include <string>

namespace kestra {

// Display unit of distances and speeds ("GsUnit"): nautical miles and knots, statute miles and
// miles per hour, kilometres and kilometres per hour. The document's options hold the pilot's
// choice; whoever shows a distance is handed it.
enum class DistanceUnit { kNauticalMiles = 0, kStatuteMiles = 1, kKilometres = 2 };

// The unit a "GsUnit" value names; any value but 1 and 2 is nautical miles.
DistanceUnit DistanceUnitOf(int gsUnit);

// A value in nm (or kt) in `unit`; `label` receives "nm", "mi" or "km" when given.
double ToDisplayUnit(double valueNm, DistanceUnit unit, std::string* label = nullptr);

}  // namespace kestra
