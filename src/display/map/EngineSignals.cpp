#include "display/map/EngineSignals.h"

namespace kestra {

void EngineSignals::Set(int s) {
  {
    std::lock_guard lock(mutex_);
    set_ |= s;
  }
  changed_.notify_all();
}

void EngineSignals::Reset(int s) {
  {
    std::lock_guard lock(mutex_);
    set_ &= ~s;
  }
  changed_.notify_all();
}

bool EngineSignals::IsSet(int s) const {
  std::lock_guard lock(mutex_);
  return (set_ & s) != 0;
}

int EngineSignals::Wait(int s, int mark) {
  int got;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return (set_ & s) != 0; });
    got = set_ & s;
    set_ &= ~(got & ~kManual);
    set_ |= mark;
  }
  changed_.notify_all();
  return got;
}

void EngineSignals::WaitUntil(int clear, int set) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return (set_ & clear) == 0 && (set_ & set) == set; });
}

}  // namespace kestra
