#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kestra {

// The alert chime on the default sound device, played by a thread of its own so that the
// display never waits for the sound card. Without a device (a desktop without sound, a test
// machine) nothing is heard and nothing fails. A chime asked for while one plays is not
// started again.
class AlertSound {
 public:
  // `device`: the sound library's name of the output ("default": what the desktop chose).
  explicit AlertSound(std::string device = "default");
  ~AlertSound();  // ends a chime under way and joins the thread
  AlertSound(const AlertSound&) = delete;
  AlertSound& operator=(const AlertSound&) = delete;

  void Play();
  // Chimes played to the end or given up for want of a device, for tests.
  int Finished() const;

 private:
  void Run();

  const std::string device_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool pending_ = false;
  bool stop_ = false;
  int finished_ = 0;
  std::thread thread_;
};

}  // namespace kestra
