#include "platform/SerialDevice.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/SerialBaud.h"

namespace kestra {

namespace {

SerialOpenError ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT: return SerialOpenError::kNotFound;
    case EBUSY:
    case EWOULDBLOCK: return SerialOpenError::kBusy;
    case ENXIO:
    case ENODEV: return SerialOpenError::kNoDevice;
    case EACCES:
    case EPERM: return SerialOpenError::kNoPermission;
    default: return SerialOpenError::kOther;
  }
}

SerialOpenResult Fail(int fd, SerialOpenError error, int e) {
  if (fd >= 0) ::close(fd);
  return {-1, error, e};
}

speed_t StandardSpeed(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
  }
}

}  // namespace

SerialOpenResult OpenSerialDevice(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    return Fail(-1, ErrorFromErrno(e), e);
  }
  // The lock catches a second open even by root, whom TIOCEXCL does not stop.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    return Fail(fd, e == EWOULDBLOCK ? SerialOpenError::kBusy : SerialOpenError::kOther, e);
  }
  termios line{};
  if (::tcgetattr(fd, &line) != 0) return Fail(fd, SerialOpenError::kNotSerial, errno);
  if (::ioctl(fd, TIOCEXCL) != 0) return Fail(fd, SerialOpenError::kOther, errno);
  return {fd, SerialOpenError::kNone, 0};
}

bool ConfigureSerialLine(int fd, int baud) {
  termios line{};
  if (::tcgetattr(fd, &line) != 0) return false;
  ::cfmakeraw(&line);
  line.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
  line.c_cflag |= CS8 | CLOCAL | CREAD;
  line.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNBRK | BRKINT);
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  speed_t speed = StandardSpeed(baud);
  if (speed != 0) {
    ::cfsetispeed(&line, speed);
    ::cfsetospeed(&line, speed);
  }
  if (::tcsetattr(fd, TCSANOW, &line) != 0) return false;
  if (speed == 0 && !SetCustomBaud(fd, baud)) return false;
  // DTR and RTS up: some receivers take their power or their "host ready" from them. A
  // pseudo-terminal has no modem lines, so a refusal here is not an error.
  int bits = TIOCM_DTR | TIOCM_RTS;
  (void)::ioctl(fd, TIOCMBIS, &bits);
  return true;
}

namespace {

// "ttyUSB12" under prefix "ttyUSB" gives 12; -1 when the rest is not a number.
long DeviceNumber(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  long n = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 1000000) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

bool UartKnown(const std::string& sysTtyFolder, const std::string& name) {
  std::ifstream type(sysTtyFolder + "/" + name + "/type");
  int value = 0;
  return type >> value && value != 0;
}

}  // namespace

std::vector<std::string> ListSerialDevices(const std::string& devFolder,
                                           const std::string& sysTtyFolder) {
  static const char* const kPrefixes[] = {"ttyUSB", "ttyACM", "rfcomm", "ttyS"};
  std::vector<std::pair<long, std::string>> groups[4];
  if (DIR* dir = ::opendir(devFolder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      for (int g = 0; g < 4; ++g) {
        long n = DeviceNumber(name, kPrefixes[g]);
        if (n < 0) continue;
        if (g == 3 && !UartKnown(sysTtyFolder, name)) break;
        groups[g].emplace_back(n, name);
        break;
      }
    }
    ::closedir(dir);
  }
  std::vector<std::string> devices;
  for (auto& group : groups) {
    std::sort(group.begin(), group.end());
    for (auto& [n, name] : group) devices.push_back(devFolder + "/" + name);
  }
  return devices;
}

}  // namespace kestra
