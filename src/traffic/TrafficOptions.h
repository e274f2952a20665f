#pragma once
#include <string>

namespace kestra {

class SettingsStore;

// The pilot's traffic choices, section "Options" of kestra.ini.
struct TrafficOptions {
  enum class Source {
    kOff = 0,           // no traffic shown, nothing read for it
    kReceiverPort = 1,  // FLARM sentences or GDL 90 of the receiver's own port (the default)
    kOwnPort = 2,       // a port of its own (`port`), such as gdl90://:4000 beside a serial GPS
  };

  Source source = Source::kReceiverPort;
  std::string port;   // TrafficPort, for kOwnPort
  int bandFt = 0;     // TrafficBand: targets within this many feet above and below; 0 all
  bool alertsOn = true;  // TrafficAlerts

  static TrafficOptions Read(SettingsStore& store);
  // Writes the four settings (marked for saving).
  void Write(SettingsStore& store) const;
};

}  // namespace kestra
