#pragma once
#include <QObject>
#include <functional>
#include <vector>

#include "platform/Mutex.h"

namespace kestra {

// Runs functions on the thread this object lives on, handed over from any thread. The
// functions wait in a list under a lock of our own and the event posted only says "run the
// list", so what a worker thread hands over is ordered by that lock, which the thread
// sanitizer sees (Qt's own event-queue lock it cannot see). Functions still waiting when the
// object goes are dropped.
class QueuedCalls : public QObject {
  Q_OBJECT

 public:
  explicit QueuedCalls(QObject* parent = nullptr) : QObject(parent) {}

  // Any thread.
  void Post(std::function<void()> call);

 private:
  Q_INVOKABLE void RunPending();

  Mutex lock_;
  std::vector<std::function<void()>> pending_ KESTRA_GUARDED_BY(lock_);
};

}  // namespace kestra
