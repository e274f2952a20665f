#include "platform/Event.h"

#include <chrono>

namespace kestra {

void Event::Set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  if (mode_ == Mode::kManualReset)
    changed_.notify_all();
  else
    changed_.notify_one();
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(mutex_);
  return set_;
}

bool Event::Wait(int timeoutMs) {
  std::unique_lock lock(mutex_);
  auto signalled = [this] { return set_; };
  if (timeoutMs < 0)
    changed_.wait(lock, signalled);
  else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled))
    return false;
  if (mode_ == Mode::kAutoReset) set_ = false;
  return true;
}

}  // namespace kestra
