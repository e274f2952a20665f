#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace kestra::test {

// A pseudo-terminal standing in for a receiver: the channel opens SlavePath(), the test
// plays the receiver on the master side.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
  }
  ~PseudoTerminal() {
    CloseMaster();
    if (slave_ >= 0) ::close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Ok() const { return master_ >= 0 && !path_.empty(); }
  const std::string& SlavePath() const { return path_; }
  // A setting string for this terminal: "/dev/pts/N:,baud,N,8,1".
  std::string Setting(int baud = 4800) const { return path_ + ":," + std::to_string(baud) + ",N,8,1"; }

  bool Send(std::string_view bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  // Reads what the channel wrote until `marker` has arrived; gives up after `guardMs` without
  // a byte so that a broken channel fails the test instead of hanging it.
  std::string ReceiveUntil(std::string_view marker, int guardMs = 5000) const {
    std::string got;
    while (got.find(marker) == std::string::npos) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, guardMs) <= 0) break;
      char buf[256];
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }

  // Throws away whatever the other side wrote (probes of a daemon), without waiting.
  void DiscardInput() const {
    char buffer[512];
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && ::read(master_, buffer, sizeof buffer) > 0) {
    }
  }

  // Another program's exclusive use of the device, as gpsd and terminal programs take it.
  bool HoldExclusively() const { return ::ioctl(slave_, TIOCEXCL) == 0; }
  void SetSlaveSettings(const termios& t) const { ::tcsetattr(slave_, TCSANOW, &t); }

  termios SlaveSettings() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }

  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace kestra::test
