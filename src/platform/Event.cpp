/*
 * Implements a waitable flag on one mutex and condition variable: Set raises the flag under the
 * lock and notifies after releasing it, and Wait tests the flag again after each wakeup.
 */
#include "platform/Event.h"

#include <algorithm>
#include <chrono>

namespace kestra {

void Event::Set() {
  {
    MutexLock lock(mutex_);
    set_ = true;
  }
  if (mode_ == Mode::kManualReset)
    changed_.NotifyAll();
  else
    changed_.NotifyOne();
}

void Event::Reset() {
  MutexLock lock(mutex_);
  set_ = false;
}

bool Event::IsSet() const {
  MutexLock lock(mutex_);
  return set_;
}

bool Event::Wait(int timeoutMs) {
  MutexLock lock(mutex_);
  // Fixed once, so wakeups that find the flag clear do not lengthen the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  while (!set_) {
    if (timeoutMs < 0) {
      changed_.Wait(mutex_);
    } else if (!changed_.WaitUntil(mutex_, deadline) && !set_) {
      return false;
    }
  }
  // Cleared under the same lock that saw it set, so no second waiter can pass on the same signal.
  if (mode_ == Mode::kAutoReset) set_ = false;
  return true;
}

}  // namespace kestra
