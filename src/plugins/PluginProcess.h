#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/UniqueFd.h"
#include "plugins/PluginApi.h"

namespace kestra {

// One kestra-plugin-runner process with its library loaded, and the calls into that library.
// Each call waits for its answer at most the time given; a runner that crashes, ends or takes
// longer is killed and reaped, and every later call answers kDied. Not synchronised: one
// thread makes the calls.
class PluginProcess {
 public:
  // What the runner says once the library is loaded or refused by the loader.
  struct Hello {
    bool loaded = false;
    bool hasVersion = false;
    uint32_t version = 0;
    std::string loaderError;  // when not loaded: the loader's reason
  };
  enum class Outcome { kDone, kNoEntry, kDied };
  struct Answer {
    Outcome outcome = Outcome::kDied;
    int value = 0;
    std::string text;  // of CallForText
  };

  // Starts `runner` on the open library file. Null, with the reason in `error`, when the
  // runner cannot be started or ends (or says nothing for `timeoutMs`) before its hello; a
  // hello that refuses the library also gives null, with `hello` filled in.
  static std::unique_ptr<PluginProcess> Start(const std::string& runner, int libraryFd, int timeoutMs, Hello& hello,
                                              std::string& error);
  // Asks the runner to end, and kills it when it does not.
  ~PluginProcess();
  PluginProcess(const PluginProcess&) = delete;
  PluginProcess& operator=(const PluginProcess&) = delete;

  // int entry(void), int entry(const char*), const char* entry(void).
  Answer Call(std::string_view name, int timeoutMs);
  Answer CallWithText(std::string_view name, std::string_view text, int timeoutMs);
  Answer CallForText(std::string_view name, int timeoutMs);
  // The library draws into a copy of `surface` in shared memory, which is copied back when
  // the call returns; a runner that dies leaves `surface` as it was.
  Answer Draw(std::string_view name, const KestraSurface& surface, const KestraRect& rect, int timeoutMs);

  bool Alive() const { return pid_ > 0; }
  // How the runner ended ("crashed (Segmentation fault)", "ended with exit code 3", "did not
  // answer within 2 s"); empty while it runs.
  const std::string& Death() const { return death_; }
  pid_t Pid() const { return pid_; }

 private:
  PluginProcess(pid_t pid, UniqueFd socket, UniqueFd surface);
  Answer Exchange(const void* request, size_t length, int timeoutMs);
  // Waits for one message; false when the runner died or took too long (it is then gone).
  bool Receive(char* buffer, size_t capacity, size_t& length, int timeoutMs);
  // Kills the runner unless it is gone already, reaps it and records why it ended.
  void Bury(const std::string& why);
  bool GrowSurface(uint64_t bytes);

  pid_t pid_;
  UniqueFd socket_;
  UniqueFd surfaceFd_;
  uint8_t* surface_ = nullptr;  // Kestra's mapping of the shared memory
  uint64_t surfaceSize_ = 0;
  std::string death_;
};

}  // namespace kestra
