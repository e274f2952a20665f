#include "platform/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace kestra {

namespace {

// An address of `host` in numeric form (IPv4 where it has one: senders on a cockpit network
// rarely listen on IPv6), or the reason there is none.
bool Resolve(const std::string& host, std::string& address, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int result = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (result != 0 || !found) {
    error = result == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(result);
    return false;
  }
  const addrinfo* chosen = found;
  for (const addrinfo* a = found; a; a = a->ai_next)
    if (a->ai_family == AF_INET) {
      chosen = a;
      break;
    }
  char text[INET6_ADDRSTRLEN] = {};
  result = ::getnameinfo(chosen->ai_addr, chosen->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
  ::freeaddrinfo(found);
  if (result != 0) {
    error = ::gai_strerror(result);
    return false;
  }
  address = text;
  return true;
}

}  // namespace

HostLookup::~HostLookup() { Join(); }

void HostLookup::Join() {
  if (thread_.joinable()) thread_.join();
}

bool HostLookup::NeedsLookup(const std::string& host) {
  unsigned char scratch[sizeof(in6_addr)];
  return !host.empty() && host != "localhost" && ::inet_pton(AF_INET, host.c_str(), scratch) != 1 &&
         ::inet_pton(AF_INET6, host.c_str(), scratch) != 1;
}

HostLookup::State HostLookup::Lookup(const std::string& host) {
  {
    MutexLock lock(lock_);
    if (host == host_) return state_;
  }
  Join();  // a lookup still under way for another name (the port changed meanwhile) ends first
  MutexLock lock(lock_);
  host_ = host;
  state_ = State::kPending;
  thread_ = std::thread([this, host] {
    std::string address, error;
    bool found = Resolve(host, address, error);
    MutexLock lock(lock_);
    if (host != host_) return;
    state_ = found ? State::kDone : State::kFailed;
    address_ = address;
    error_ = error;
  });
  return state_;
}

std::string HostLookup::Address() const {
  MutexLock lock(lock_);
  return address_;
}

std::string HostLookup::Error() const {
  MutexLock lock(lock_);
  return error_;
}

void HostLookup::Forget() {
  MutexLock lock(lock_);
  if (state_ != State::kPending) host_.clear();
}

}  // namespace kestra
