#include "platform/NetSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kestra {

namespace {

struct AddressList {
  addrinfo* first = nullptr;
  ~AddressList() {
    if (first) ::freeaddrinfo(first);
  }
};

// Looks up host:port; the error text when the name is unknown.
std::string Resolve(const std::string& host, int port, int socketType, bool passive, AddressList& out) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = socketType;
  hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
  std::string service = std::to_string(port);
  int result = ::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &out.first);
  if (result == 0 && out.first) return {};
  if (result == EAI_SYSTEM) return std::strerror(errno);
  return ::gai_strerror(result);
}

// A receiver link over Wi-Fi often goes without a goodbye (out of range, phone asleep): the
// connection gives up within seconds instead of minutes, so it is made again soon.
void LimitWaits(int fd) {
  const int keepAlive = 1, idleS = 5, intervalS = 2, probes = 3, synRetries = 2, unackedMs = 10000;
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &keepAlive, sizeof keepAlive);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleS, sizeof idleS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalS, sizeof intervalS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
  ::setsockopt(fd, IPPROTO_TCP, TCP_SYNCNT, &synRetries, sizeof synRetries);  // about 7 s to connect
  ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unackedMs, sizeof unackedMs);
}

int SocketError(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

// Tries the addresses of host:port in turn, each with a fresh non-blocking socket, until `use`
// keeps one (returns 0); otherwise `use` returns the errno of its failure and the socket goes.
template <typename Use>
SocketResult FirstSocket(const std::string& host, int port, int socketType, bool passive, Use use) {
  AddressList addresses;
  SocketResult result;
  result.error = Resolve(host, port, socketType, passive, addresses);
  if (!result.error.empty()) return result;
  for (addrinfo* a = addresses.first; a; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      result.error = std::strerror(errno);
      continue;
    }
    const int error = use(fd, *a);
    if (error == 0) {
      result.fd = fd;
      result.error.clear();
      return result;
    }
    result.error = std::strerror(error);
    ::close(fd);
  }
  return result;
}

}  // namespace

SocketResult ConnectTcp(const std::string& host, int port, int quickWaitMs) {
  return FirstSocket(host, port, SOCK_STREAM, false, [quickWaitMs](int fd, const addrinfo& a) {
    LimitWaits(fd);
    int error = ::connect(fd, a.ai_addr, a.ai_addrlen) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int ready = ::poll(&p, 1, quickWaitMs);
      if (ready == 0 && !a.ai_next) return 0;  // still under way: the reads tell how it ends
      error = ready > 0 ? SocketError(fd) : ETIMEDOUT;
    }
    return error;
  });
}

SocketResult BindUdp(const std::string& host, int port) {
  return FirstSocket(host, port, SOCK_DGRAM, true, [](int fd, const addrinfo& a) {
    if (a.ai_family == AF_INET6) {
      int no = 0;  // one socket for IPv4 senders as well
      ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
    }
    return ::bind(fd, a.ai_addr, a.ai_addrlen) == 0 ? 0 : errno;
  });
}

bool TcpAnswers(const std::string& host, int port, int waitMs) {
  SocketResult probe = ConnectTcp(host, port, waitMs);
  if (probe.fd < 0) return false;
  pollfd p{probe.fd, POLLOUT, 0};
  bool connected = ::poll(&p, 1, 0) > 0 && SocketError(probe.fd) == 0;
  ::close(probe.fd);
  return connected;
}

}  // namespace kestra
