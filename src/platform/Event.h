#pragma once
#include "platform/Mutex.h"

namespace kestra {

// A signalled/unsignalled flag threads wait on. A manual-reset event stays signalled until
// Reset(); an auto-reset event releases one waiter and clears itself.
class Event {
 public:
  enum class Mode { kManualReset, kAutoReset };
  explicit Event(Mode mode, bool initiallySet = false) : mode_(mode), set_(initiallySet) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  // Waits until signalled or `timeoutMs` passed; negative waits without limit. True when
  // signalled (an auto-reset event is then cleared again).
  bool Wait(int timeoutMs = -1);

 private:
  const Mode mode_;
  mutable Mutex mutex_;
  ConditionVariable changed_;
  bool set_ KESTRA_GUARDED_BY(mutex_);
};

}  // namespace kestra
