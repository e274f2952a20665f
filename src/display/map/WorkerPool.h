#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <thread>
#include <vector>

#include "platform/Mutex.h"

namespace kestra {

// A few threads of our own that share out numbered tasks: the frame's raster bands and the
// page's rows. The caller works on its own job too, so a pool of no threads runs everything
// on the calling thread. Jobs of several callers may run at once; urgent ones (a page the
// pilot waits for) are served first.
class WorkerPool {
 public:
  // `threads` helpers besides the caller; ThreadsForThisProcess() uses every core the
  // process may run on.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs task(0) ... task(count - 1), each once, and returns when all have ended.
  void Run(int count, const std::function<void(int)>& task, bool urgent = false);
  int Threads() const { return static_cast<int>(threads_.size()); }
  // The cores this process may use (its CPU affinity), less the caller's own, at most `cap`.
  static int ThreadsForThisProcess(int cap = 7);

 private:
  struct Job {
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    int next = 0;     // the next task to hand out
    int running = 0;  // tasks handed out and not yet ended
  };
  // Takes one task of `job` under the lock, runs it without, and accounts for it.
  void RunOne(Job& job) KESTRA_REQUIRES(lock_);
  void Work();

  Mutex lock_;
  ConditionVariable wake_;  // workers: a job has tasks
  ConditionVariable done_;  // callers: a task ended
  std::list<Job> jobs_ KESTRA_GUARDED_BY(lock_);  // urgent ones first; a job stays until its caller leaves
  bool quit_ KESTRA_GUARDED_BY(lock_) = false;
  std::vector<std::thread> threads_;
};

}  // namespace kestra
