#pragma once
#include "platform/Mutex.h"

namespace kestra {

// The map engine's events, with one wait over several of them (the request thread waits on
// quit, request and both stage events at once). Quit and idle are manual-reset, the others
// clear themselves when a wait returns them.
class EngineSignals {
 public:
  enum Signal { kQuit = 1, kRequest = 2, kGo = 4, kIdle = 8, kStage1 = 16, kStage2 = 32, kBusy = 64, kRenderGone = 128 };

  void Set(int which);
  void Reset(int which);
  bool IsSet(int signal) const;
  // Waits until one of `which` is set; returns the set ones among `which` (the highest-priority
  // first in the bit order above) and clears those that reset themselves.
  // `mark` bits are set in the same step, so that no observer sees the signal taken and the
  // work not yet started.
  int Wait(int which, int mark = 0);
  // Waits until all of `clear` are clear and all of `set` are set.
  void WaitUntil(int clear, int set);

 private:
  static constexpr int kManual = kQuit | kIdle | kBusy | kRenderGone;
  mutable Mutex mutex_;
  ConditionVariable changed_;
  int set_ KESTRA_GUARDED_BY(mutex_) = kIdle;
};

}  // namespace kestra
