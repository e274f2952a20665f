#pragma once
#include <string>

namespace kestra {

// Display unit of distances and speeds: 0 nm/kt (also any unknown value), 1 statute miles,
// 2 kilometres. Process-wide; set from the "GsUnit" option at start-up and by the preferences.
void SetDistanceUnit(int unit);
int GetDistanceUnit();

// A value in nm (or kt) in the display unit; `label` receives "nm", "mi" or "km" when given.
double ToDisplayUnit(double valueNm, std::string* label = nullptr);

}  // namespace kestra
