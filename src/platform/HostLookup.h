#pragma once
#include <string>
#include <thread>

#include "platform/Mutex.h"

namespace kestra {

// Looks a host name up on a thread of its own, so that a slow or absent name server (a
// tablet in flight has none) never holds up the display. Numeric addresses and "localhost"
// (answered from the hosts file, every address of it tried by the connection) need none.
class HostLookup {
 public:
  enum class State { kPending, kDone, kFailed };

  HostLookup() = default;
  ~HostLookup();  // waits for a lookup under way
  HostLookup(const HostLookup&) = delete;
  HostLookup& operator=(const HostLookup&) = delete;

  static bool NeedsLookup(const std::string& host);

  // The state of the lookup of `host`, started here when there is none for it yet.
  State Lookup(const std::string& host);
  // The numeric address once kDone; the system's reason once kFailed.
  std::string Address() const;
  std::string Error() const;
  // The next Lookup asks again (the address may have changed).
  void Forget();

 private:
  void Join();

  std::thread thread_;  // the user-interface thread's own
  mutable Mutex lock_;
  std::string host_ KESTRA_GUARDED_BY(lock_);
  State state_ KESTRA_GUARDED_BY(lock_) = State::kFailed;
  std::string address_ KESTRA_GUARDED_BY(lock_);
  std::string error_ KESTRA_GUARDED_BY(lock_);
};

}  // namespace kestra
