#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace kestra::test {

// Peers on the loopback address (127.0.0.1 only) standing in for network receivers. Every
// wait has a generous guard, so a broken channel fails the test instead of hanging it.

inline sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port nobody uses right now (the system picks it; the socket is closed again).
inline int FreePort(int type) {
  int fd = ::socket(AF_INET, type, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

inline bool SendAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A TCP server with one client at a time.
class TcpServer {
 public:
  explicit TcpServer(int port = 0) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = Loopback(port);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(listener_, 4) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~TcpServer() {
    CloseClient();
    ::close(listener_);
  }
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  int Port() const { return port_; }
  // Waits for the channel to connect; false when it did not within `guardMs`.
  bool Accept(int guardMs = 10000) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, guardMs) <= 0) return false;
    CloseClient();
    client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return client_ >= 0;
  }
  bool Send(std::string_view bytes) const { return SendAll(client_, bytes); }
  // What the channel wrote, until `marker` arrived or `guardMs` passed without a byte.
  std::string ReceiveUntil(std::string_view marker, int guardMs = 5000) const {
    std::string got;
    while (got.find(marker) == std::string::npos) {
      pollfd p{client_, POLLIN, 0};
      if (::poll(&p, 1, guardMs) <= 0) break;
      char buffer[512];
      ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
  void CloseClient() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
  }

 private:
  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
};

// Sends datagrams to a port on the loopback address.
class UdpSender {
 public:
  UdpSender() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~UdpSender() { ::close(fd_); }
  UdpSender(const UdpSender&) = delete;
  UdpSender& operator=(const UdpSender&) = delete;

  bool SendTo(int port, std::string_view datagram) const {
    sockaddr_in address = Loopback(port);
    return ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
           static_cast<ssize_t>(datagram.size());
  }

 private:
  int fd_;
};

// The gpsd program of the system, or empty when it is not installed.
inline std::string FindGpsd() {
  for (const char* path : {"/usr/sbin/gpsd", "/usr/local/sbin/gpsd", "/usr/bin/gpsd"})
    if (::access(path, X_OK) == 0) return path;
  return {};
}

// The real gpsd daemon, in the foreground (-N), reading `device` from the start (-n) and
// listening on the loopback address at `port` (-S); stopped with the object.
class GpsdDaemon {
 public:
  GpsdDaemon(const std::string& program, int port, const std::string& device) : port_(port) {
    pid_ = ::fork();
    if (pid_ == 0) {
      int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      std::string portText = std::to_string(port);
      ::execl(program.c_str(), "gpsd", "-N", "-n", "-S", portText.c_str(), device.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~GpsdDaemon() { Stop(); }
  GpsdDaemon(const GpsdDaemon&) = delete;
  GpsdDaemon& operator=(const GpsdDaemon&) = delete;

  // Waits until the daemon takes connections.
  bool WaitUntilListening(int guardMs = 10000) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    while (std::chrono::steady_clock::now() < deadline) {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address = Loopback(port_);
      bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 250; ++i) {  // 5 s, then it is killed
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int port_;
  pid_t pid_ = -1;
};

// Plays a recording line by line (each with its line end), a line each 5 ms, again and again
// until destroyed, through `send` on a thread of its own.
class RepeatingPlayer {
 public:
  RepeatingPlayer(std::string recording, std::function<void(std::string_view line)> send)
      : thread_([this, recording = std::move(recording), send = std::move(send)] {
          while (!stop_) {
            for (size_t at = 0; at < recording.size() && !stop_;) {
              size_t end = recording.find('\n', at);
              end = end == std::string::npos ? recording.size() : end + 1;
              send(std::string_view(recording).substr(at, end - at));
              at = end;
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
          }
        }) {}
  ~RepeatingPlayer() {
    stop_ = true;
    thread_.join();
  }
  RepeatingPlayer(const RepeatingPlayer&) = delete;
  RepeatingPlayer& operator=(const RepeatingPlayer&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kestra::test
