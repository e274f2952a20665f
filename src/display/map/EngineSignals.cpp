/*
 * Keeps the signals as bits of one mutex-guarded word and wakes all waiters after a change, since
 * they wait on different combinations.
 */
#include "display/map/EngineSignals.h"

namespace kestra {

void EngineSignals::Set(int s) {
  {
    MutexLock lock(mutex_);
    set_ |= s;
  }
  changed_.NotifyAll();
}

void EngineSignals::Reset(int s) {
  {
    MutexLock lock(mutex_);
    set_ &= ~s;
  }
  changed_.NotifyAll();
}

bool EngineSignals::IsSet(int s) const {
  MutexLock lock(mutex_);
  return (set_ & s) != 0;
}

int EngineSignals::Wait(int s, int mark) {
  int got;
  {
    MutexLock lock(mutex_);
    while ((set_ & s) == 0) changed_.Wait(mutex_);
    got = set_ & s;
    // Manual bits survive: got = 3 (kQuit | kRequest) clears only kRequest, so later waits still
    // see kQuit.
    set_ &= ~(got & ~kManual);
    set_ |= mark;
  }
  changed_.NotifyAll();
  return got;
}

void EngineSignals::WaitUntil(int clear, int set) {
  MutexLock lock(mutex_);
  while ((set_ & clear) != 0 || (set_ & set) != set) changed_.Wait(mutex_);
}

}  // namespace kestra
