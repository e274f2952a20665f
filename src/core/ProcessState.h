#pragma once
#include <atomic>
#include <mutex>
#include <string>

#include "core/SettingsStore.h"

namespace kestra {

// The few things that are one per process: the settings store, the display unit of distances,
// the hint and attitude-module switches, the fix counters and the data search path. Gathered
// here so that nothing else keeps global state.
class ProcessState {
 public:
  static ProcessState& Get();

  // The store of kestra.ini, opened beside the program at first use and saved at exit.
  SettingsStore& Settings();

  std::atomic<int> distanceUnit{0};
  // Help hints shown ("ShowHints2").
  std::atomic<bool> showHints{true};
  // Attitude module connected ("GyroConn").
  std::atomic<int> gyroConnected{0};
  // Numbers of the fixes the system makes for coordinate waypoints ("F-1", "F-2", ...) and of
  // the user fixes made without a name ("U.FIX1", ...), counted over the whole run.
  std::atomic<int> systemFixCounter{1};
  std::atomic<int> userFixCounter{0};

  // Set once at start-up; read-only afterwards.
  void SetDataSearchPath(std::string path);
  std::string DataSearchPath() const;

 private:
  ProcessState() = default;
  mutable std::mutex mutex_;
  std::string dataSearchPath_;
  bool dataSearchPathSet_ = false;
};

// Shorthand for ProcessState::Get().Settings().
SettingsStore& Settings();

}  // namespace kestra
