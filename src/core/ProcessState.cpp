/*
 * Owns the process-wide values and hands out the single settings store. The switches and counters
 * are separate atomics, while the search path and its "set" flag change together under the mutex.
 */
#include "core/ProcessState.h"

#include "core/DataFolders.h"
#include "platform/Folders.h"

namespace kestra {

ProcessState& ProcessState::Get() {
  static ProcessState state;
  return state;
}

SettingsStore& ProcessState::Settings() {
  // Created at first use, saved by its destructor at process exit.
  static SettingsStore store;
  // The initialiser of a local static runs once even when threads arrive together, so the store is
  // opened before any caller gets it.
  static const bool opened = [] {
    store.OpenForProgram("kestra.ini", ProgramFolder(), UserConfigFolder());
    return true;
  }();
  (void)opened;
  return store;
}

void ProcessState::SetDataSearchPath(std::string path) {
  MutexLock lock(mutex_);
  dataSearchPath_ = std::move(path);
  dataSearchPathSet_ = true;
}

std::string ProcessState::DataSearchPath() const {
  {
    MutexLock lock(mutex_);
    if (dataSearchPathSet_) return dataSearchPath_;
  }
  // Built outside the lock and not stored, so each call builds the path afresh until one is set.
  return BuildDataSearchPath();
}

void ProcessState::Reset() {
  showHints = true;
  gyroConnected = 0;  // off until the pilot switches the module on
  systemFixCounter = 1;
  userFixCounter = 0;
  receiveActivitySeen = false;
  receiveActivityTick = 0;
  icaoLetter = 0;
  nameSearchFoundOnce = false;
  MutexLock lock(mutex_);
  dataSearchPath_.clear();
  dataSearchPathSet_ = false;
}

SettingsStore& Settings() { return ProcessState::Get().Settings(); }

}  // namespace kestra
