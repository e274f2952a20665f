#include "platform/SerialDevice.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
  return {-1, error, e, {}};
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

std::vector<std::string> DefaultLockFolders() { return {"/run/lock", "/var/lock"}; }

namespace {

// The process ID a lock file names: ten ASCII digits (HDB UUCP) or, in old files, a binary int.
long LockOwner(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char bytes[32] = {};
  in.read(bytes, sizeof bytes - 1);
  const std::streamsize n = in.gcount();
  if (n == static_cast<std::streamsize>(sizeof(int)) && (bytes[0] < ' ' || bytes[0] > '9')) {
    int pid = 0;
    std::memcpy(&pid, bytes, sizeof pid);
    return pid;
  }
  char* end = nullptr;
  long pid = std::strtol(bytes, &end, 10);
  return end != bytes ? pid : 0;
}

bool ProcessLives(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

bool HeldByLockFile(const std::string& device, const std::vector<std::string>& lockFolders) {
  // Programs name the lock by the device's own name or by the name they were given.
  std::vector<std::string> names = {std::filesystem::path(device).filename().string()};
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(device, error);
  if (!error && real.filename() != names[0]) names.push_back(real.filename().string());
  for (const std::string& folder : lockFolders) {
    for (const std::string& name : names) {
      const long pid = LockOwner(folder + "/LCK.." + name);
      if (pid != ::getpid() && ProcessLives(pid)) return true;
    }
  }
  return false;
}

SerialOpenResult OpenSerialDevice(const std::string& path, const std::vector<std::string>& lockFolders) {
  // Opening already raises DTR, which resets some devices: a locked one is left alone.
  if (HeldByLockFile(path, lockFolders)) return {-1, SerialOpenError::kBusy, EBUSY, {}};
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
  SavedSerialLine saved;
  if (::tcgetattr(fd, &saved.line) != 0) return Fail(fd, SerialOpenError::kNotSerial, errno);
  saved.valid = true;
  saved.haveModemBits = ::ioctl(fd, TIOCMGET, &saved.modemBits) == 0;
#ifdef TIOCGEXCL
  // Another program's exclusive use lets root open the device all the same: it is theirs.
  int exclusive = 0;
  if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) return Fail(fd, SerialOpenError::kBusy, EBUSY);
#endif
  if (::ioctl(fd, TIOCEXCL) != 0) return Fail(fd, SerialOpenError::kOther, errno);
  return {fd, SerialOpenError::kNone, 0, saved};
}

void RestoreSerialLine(int fd, const SavedSerialLine& saved) {
  if (fd < 0 || !saved.valid) return;
  (void)::tcsetattr(fd, TCSANOW, &saved.line);
  if (saved.haveModemBits) (void)::ioctl(fd, TIOCMSET, &saved.modemBits);
  (void)::ioctl(fd, TIOCNXCL);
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
  namespace fs = std::filesystem;
  std::vector<std::string> devices;
  // The USB devices by their stable names first, so a receiver keeps its COM number whatever
  // order the kernel found the adapters in.
  std::error_code error;
  std::vector<std::string> byId;
  for (fs::directory_iterator it(devFolder + "/serial/by-id", error), end; !error && it != end; it.increment(error))
    byId.push_back(it->path().string());
  std::sort(byId.begin(), byId.end());
  for (const std::string& link : byId) {
    fs::path target = fs::canonical(link, error);
    if (error) continue;
    const std::string device = (fs::path(devFolder) / target.filename()).string();
    if (target.parent_path() == fs::canonical(devFolder, error) && !error &&
        std::find(devices.begin(), devices.end(), device) == devices.end())
      devices.push_back(device);
  }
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
  for (auto& group : groups) {
    std::sort(group.begin(), group.end());
    for (auto& [n, name] : group) {
      const std::string device = devFolder + "/" + name;
      if (std::find(devices.begin(), devices.end(), device) == devices.end()) devices.push_back(device);
    }
  }
  return devices;
}

std::string SerialDeviceProduct(const std::string& path, const std::string& sysTtyFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path device = fs::canonical(path, error);
  if (error) return {};
  // tty/NAME/device is the USB interface; the product name is on the USB device above it.
  fs::path at = fs::canonical(fs::path(sysTtyFolder) / device.filename() / "device", error);
  for (int up = 0; !error && up < 4 && !at.empty(); ++up, at = at.parent_path()) {
    std::ifstream in(at / "product");
    std::string product;
    if (std::getline(in, product) && !product.empty()) return product;
  }
  return {};
}

}  // namespace kestra
