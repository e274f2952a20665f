#pragma once
#include <mutex>
#include <string>
#include <thread>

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

  std::thread thread_;
  mutable std::mutex lock_;
  std::string host_;
  State state_ = State::kFailed;
  std::string address_;
  std::string error_;
};

}  // namespace kestra
