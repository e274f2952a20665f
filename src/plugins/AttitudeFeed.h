#pragma once
#include <atomic>
#include <deque>
#include <string>
#include <string_view>

#include "platform/Mutex.h"

namespace kestra {

class VantaModule;

// Carries the module's "$RPY" sentences from the serial thread to the library, which is only
// ever called on the user-interface thread. A sentence is taken only while the library is
// loaded, "GyroConn" is on, the program is not shutting down and the attitude page is on
// screen; the display tick then hands the waiting sentences over in the order they came.
class AttitudeFeed {
 public:
  // Beyond this many waiting sentences the oldest is dropped: the attitude is
  // only as good as the latest sentence, and a stalled display must not grow memory.
  static constexpr size_t kMaxWaiting = 64;

  explicit AttitudeFeed(VantaModule* module = nullptr) : module_(module) {}

  // Set at start-up; the serial thread reads it too.
  void SetModule(VantaModule* module) { module_.store(module); }
  VantaModule* Module() const { return module_.load(); }
  bool ModuleLoaded() const;

  void SetPageShown(bool shown) { pageShown_.store(shown); }
  void SetShuttingDown() { shuttingDown_.store(true); }

  // Serial thread: one sentence without its line end.
  void Offer(std::string_view sentence);
  // User-interface thread: every waiting sentence to the library; returns how many.
  int Deliver();

 private:
  std::atomic<VantaModule*> module_;
  std::atomic<bool> pageShown_{false};
  std::atomic<bool> shuttingDown_{false};
  Mutex lock_;
  std::deque<std::string> waiting_ KESTRA_GUARDED_BY(lock_);
};

}  // namespace kestra
