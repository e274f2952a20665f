/*
 * Loads and stores the traffic choices under the same four keys, bringing numbers into range on
 * reading so that a hand-edited file can't yield an invalid option.
 */
#include "traffic/TrafficOptions.h"

#include <algorithm>

#include "core/SettingsStore.h"

namespace kestra {

namespace {

constexpr const char* kSection = "Options";
constexpr int kLargestBandFt = 99900;

}  // namespace

TrafficOptions TrafficOptions::Read(SettingsStore& store) {
  TrafficOptions o;
  const int source = store.GetInt(kSection, "TrafficSource", static_cast<int>(Source::kReceiverPort));
  // Checked before the cast: a stored 7 matches no Source and becomes kReceiverPort.
  o.source = source >= 0 && source <= 2 ? static_cast<Source>(source) : Source::kReceiverPort;
  o.port = store.GetString(kSection, "TrafficPort", "");
  // A negative band becomes 0, which shows all targets.
  o.bandFt = std::clamp(store.GetInt(kSection, "TrafficBand", 0), 0, kLargestBandFt);
  o.alertsOn = store.GetInt(kSection, "TrafficAlerts", 1) != 0;
  return o;
}

void TrafficOptions::Write(SettingsStore& store) const {
  store.SetInt(kSection, "TrafficSource", static_cast<int>(source), true);
  store.SetString(kSection, "TrafficPort", port, true);
  store.SetInt(kSection, "TrafficBand", bandFt, true);
  store.SetInt(kSection, "TrafficAlerts", alertsOn ? 1 : 0, true);
}

}  // namespace kestra
