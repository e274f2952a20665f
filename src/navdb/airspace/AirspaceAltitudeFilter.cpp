#include "navdb/airspace/AirspaceAltitudeFilter.h"

#include "core/Geodesy.h"
#include "core/SettingsStore.h"
#include "navdb/AirspaceRecord.h"

namespace kestra {

int AirspaceAltitudeFilter::MarginFromSettings(SettingsStore& settings) {
  return settings.GetInt("Options", "IntelliBdryAlt", 0);
}

void AirspaceAltitudeFilter::Update(int altitudeFt) {
  if (altitudeFt != kNoAltitude) altitude_ = altitudeFt;
}

bool AirspaceAltitudeFilter::Hides(const AirspaceRecord& airspace) const {
  if (margin_ <= 0 || altitude_ == kNoAltitude) return false;
  // In 64 bits: limits and margins near the ends of the 32-bit range must not wrap.
  long long a = altitude_, m = margin_;
  if (airspace.upper != AirspaceRecord::kUnlimited && airspace.upper < a - m) return true;
  if (airspace.lower != AirspaceRecord::kSurface && airspace.lower > a + m) return true;
  return false;
}

}  // namespace kestra
