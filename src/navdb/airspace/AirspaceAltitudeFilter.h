#pragma once
#include "core/Geodesy.h"

namespace kestra {

class AirspaceRecord;
class SettingsStore;

// The "IntelliBdryAlt" filter: with a margin above 0 feet, airspace wholly more than the
// margin below or above the aircraft is not drawn. The aircraft's altitude is the current
// one, or the last known one while it is unknown; before any is known nothing is filtered.
// Lives with the view, so the last altitude outlasts the map frames.
class AirspaceAltitudeFilter {
 public:
  explicit AirspaceAltitudeFilter(int marginFt = 0) : margin_(marginFt) {}
  // The margin of the settings (section "Options", "IntelliBdryAlt", 0 when absent).
  static int MarginFromSettings(SettingsStore& settings);

  void SetMargin(int marginFt) { margin_ = marginFt; }
  int Margin() const { return margin_; }
  // This tick's altitude in feet; kNoAltitude when unknown keeps the last known one.
  void Update(int altitudeFt);
  int Altitude() const { return altitude_; }

  bool Hides(const AirspaceRecord& airspace) const;

 private:
  int margin_;
  int altitude_ = kNoAltitude;
};

}  // namespace kestra
