#include "display/shell/qt/QueuedCalls.h"

#include <QMetaObject>

namespace kestra {

void QueuedCalls::Post(std::function<void()> call) {
  {
    MutexLock lock(lock_);
    pending_.push_back(std::move(call));
  }
  // Named, not a functor: the event carries nothing written on this thread.
  QMetaObject::invokeMethod(this, "RunPending", Qt::QueuedConnection);
}

void QueuedCalls::RunPending() {
  std::vector<std::function<void()>> calls;
  {
    MutexLock lock(lock_);
    calls.swap(pending_);
  }
  for (auto& call : calls) call();
}

}  // namespace kestra
