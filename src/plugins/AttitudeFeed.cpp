/*
 * Queues sentences on one thread and passes them to the module on another. The lock covers only
 * the queue, so a slow library call in Deliver does not hold up Offer.
 */
#include "plugins/AttitudeFeed.h"

#include "core/ProcessState.h"
#include "plugins/VantaModule.h"

namespace kestra {

bool AttitudeFeed::ModuleLoaded() const {
  VantaModule* module = module_.load();
  return module && module->IsLoaded();
}

void AttitudeFeed::Offer(std::string_view sentence) {
  if (!ModuleLoaded() || ProcessState::Get().gyroConnected.load() == 0 || shuttingDown_.load() ||
      !pageShown_.load())
    return;
  MutexLock lock(lock_);
  if (waiting_.size() >= kMaxWaiting) waiting_.pop_front();
  waiting_.emplace_back(sentence);
}

int AttitudeFeed::Deliver() {
  std::deque<std::string> batch;
  {
    MutexLock lock(lock_);
    batch.swap(waiting_);
  }
  VantaModule* module = module_.load();
  // The batch has already left the queue, so without a loaded module its sentences are discarded.
  if (!module || !module->IsLoaded()) return 0;
  for (const std::string& sentence : batch) module->ProcessMessage(sentence.c_str());
  return static_cast<int>(batch.size());
}

}  // namespace kestra
