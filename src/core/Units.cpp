#include "core/Units.h"

#include "core/Geodesy.h"
#include "core/ProcessState.h"

namespace kestra {

void SetDistanceUnit(int unit) { ProcessState::Get().distanceUnit.store(unit); }

int GetDistanceUnit() { return ProcessState::Get().distanceUnit.load(); }

double ToDisplayUnit(double valueNm, std::string* label) {
  switch (GetDistanceUnit()) {
    case 1:
      if (label) *label = "mi";
      return valueNm * kStatuteMilesPerNm;
    case 2:
      if (label) *label = "km";
      return valueNm * kKmPerNm;
    default:
      if (label) *label = "nm";
      return valueNm;
  }
}

}  // namespace kestra
