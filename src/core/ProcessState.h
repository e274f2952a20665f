#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "core/SettingsStore.h"
#include "platform/Mutex.h"

namespace kestra {

// The few things that are one per process: the settings store, the hint and attitude-module switches, the fix counters, the receivers' last activity, the
// database's ICAO letter and the data search path. Gathered here so that nothing else keeps
// global state, and so that one call puts all of it back as a fresh start has it.
class ProcessState {
 public:
  static ProcessState& Get();

  // The store of kestra.ini, opened beside the program at first use and saved at exit.
  SettingsStore& Settings();

  // Help hints shown ("ShowHints2").
  std::atomic<bool> showHints{true};
  // Attitude module connected ("GyroConn").
  std::atomic<int> gyroConnected{0};
  // Numbers of the fixes the system makes for coordinate waypoints ("F-1", "F-2", ...) and of
  // the user fixes made without a name ("U.FIX1", ...), counted over the whole run.
  std::atomic<int> systemFixCounter{1};
  std::atomic<int> userFixCounter{0};
  // The last display tick at which any serial channel of the process found its receiver
  // sending; the hold after it covers a port the link scan has just closed.
  std::atomic<bool> receiveActivitySeen{false};
  std::atomic<uint32_t> receiveActivityTick{0};
  // The ICAO letter of the loaded databases, 0 before loading ("IcaoPrefix").
  std::atomic<char> icaoLetter{0};
  // A name search has shown a result in this run: an empty one then no longer suggests an old
  // database.
  std::atomic<bool> nameSearchFoundOnce{false};

  // Set once at start-up; read-only afterwards.
  void SetDataSearchPath(std::string path);
  std::string DataSearchPath() const;

  // Every value above back to what a fresh start has (the settings store stays as it is).
  // The test programs call it before each test, so no test sees what another one left.
  void Reset();

 private:
  ProcessState() = default;
  mutable Mutex mutex_;
  std::string dataSearchPath_ KESTRA_GUARDED_BY(mutex_);
  bool dataSearchPathSet_ KESTRA_GUARDED_BY(mutex_) = false;
};

// Shorthand for ProcessState::Get().Settings().
SettingsStore& Settings();

}  // namespace kestra
