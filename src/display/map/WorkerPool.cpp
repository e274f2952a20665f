/*
 * Shares the tasks of queued jobs between helper threads and callers, with one lock over all job
 * counters. Run queues a job, helps with it, waits for its last task and removes it; helpers take
 * the first job with tasks left and sleep when there is none.
 */
#include "display/map/WorkerPool.h"

#include <sched.h>

#include <algorithm>

namespace kestra {

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    MutexLock guard(lock_);
    quit_ = true;
  }
  wake_.NotifyAll();
  for (std::thread& t : threads_) t.join();
}

int WorkerPool::ThreadsForThisProcess(int cap) {
  cpu_set_t set;
  CPU_ZERO(&set);
  int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::clamp(cores - 1, 0, cap);
}

void WorkerPool::RunOne(Job& job) {
  const int index = job.next++;
  ++job.running;
  lock_.unlock();
  (*job.task)(index);
  lock_.lock();
  // The owner erases the job once nothing is running and nothing is left to hand out, so only the
  // last task to end wakes it.
  if (--job.running == 0 && job.next == job.count) done_.NotifyAll();
}

void WorkerPool::Run(int count, const std::function<void(int)>& task, bool urgent) {
  if (count <= 0) return;
  if (threads_.empty() || count == 1) {
    for (int i = 0; i < count; ++i) task(i);
    return;
  }
  MutexLock lock(lock_);
  auto job = urgent ? jobs_.insert(jobs_.begin(), Job{&task, count}) : jobs_.insert(jobs_.end(), Job{&task, count});
  wake_.NotifyAll();
  while (job->next < job->count) RunOne(*job);
  while (job->running != 0) done_.Wait(lock_);
  jobs_.erase(job);
}

void WorkerPool::Work() {
  MutexLock lock(lock_);
  for (;;) {
    auto open = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.next < j.count; });
    if (open != jobs_.end()) {
      RunOne(*open);
      continue;
    }
    // Reached only when no job has tasks left, so quitting drops none.
    if (quit_) return;
    wake_.Wait(lock_);
  }
}

}  // namespace kestra
