#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "gps/ISerialListener.h"

namespace kestra::test {

// A listener that keeps every line and lets the test wait for a number of them. The wait has
// a generous guard so a broken channel fails the test instead of hanging it.
class LineCollector : public ISerialListener {
 public:
  explicit LineCollector(ISerialListener* forward = nullptr) : forward_(forward) {}

  void OnLine(SerialChannel& channel, const char* text, int length) override {
    if (forward_) forward_->OnLine(channel, text, length);
    std::lock_guard lock(mutex_);
    lines_.emplace_back(text, static_cast<size_t>(length));
    arrived_.notify_all();
  }

  bool WaitFor(size_t count, int guardMs = 5000) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(guardMs), [&] { return lines_.size() >= count; });
  }

  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  ISerialListener* forward_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> lines_;
};

}  // namespace kestra::test
