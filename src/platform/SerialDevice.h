#pragma once
#include <termios.h>

#include <string>
#include <vector>

namespace kestra {

// Why a serial device could not be opened, in the terms the port messages use.
enum class SerialOpenError {
  kNone,
  kNotFound,        // no such device
  kBusy,            // another program holds it (exclusive open or its lock)
  kNoDevice,        // the device node exists but nothing answers behind it
  kNoPermission,    // the user may not open it (not in the dialout group)
  kNotSerial,       // opened, but it has no line settings (not a terminal)
  kBadBaud,         // the line refused the baud rate
  kOther,
};

// A line's settings as they were before it was opened, to be put back when it is closed.
struct SavedSerialLine {
  bool valid = false;
  termios line{};
  bool haveModemBits = false;
  int modemBits = 0;
};

struct SerialOpenResult {
  int fd = -1;
  SerialOpenError error = SerialOpenError::kNone;
  int systemError = 0;  // errno of the failing step
  SavedSerialLine saved;
};

// Where programs leave the UUCP lock files ("LCK..ttyUSB0", holding the owner's process ID)
// of the serial devices they use.
std::vector<std::string> DefaultLockFolders();

// Opens a serial device for reading and writing, non-blocking, without making it the
// controlling terminal, exclusively (TIOCEXCL plus a flock held for as long as the descriptor
// is open), so that two programs never share one receiver. A device another program holds is
// not opened (kBusy): one named by a lock file of a live process in `lockFolders` is not even
// touched, one in exclusive use (TIOCEXCL, which does not stop root) is closed again at once.
// The line is not configured here; its settings are saved in the result.
SerialOpenResult OpenSerialDevice(const std::string& path,
                                  const std::vector<std::string>& lockFolders = DefaultLockFolders());

// True when a lock file of `device` in one of `lockFolders` names a live process other than
// this one.
bool HeldByLockFile(const std::string& device, const std::vector<std::string>& lockFolders);

// Puts the line settings back as OpenSerialDevice found them (before the descriptor is closed).
void RestoreSerialLine(int fd, const SavedSerialLine& saved);

// Raw 8N1 at `baud`: no parity, no flow control, CLOCAL|CREAD, DTR and RTS raised, null bytes
// and CR kept. False (errno set) when the line refuses the settings.
bool ConfigureSerialLine(int fd, int baud);

// The serial devices present, in the order COM1, COM2, ... take them: first the devices of
// /dev/serial/by-id (USB receivers, by their stable names), then the other /dev/ttyUSB*,
// /dev/ttyACM*, /dev/rfcomm*, /dev/ttyS*, each group by number. A /dev/ttyS* node counts only
// when its UART is known to the kernel (its sysfs "type" is not 0), since Linux creates nodes
// for absent ports. The folders can be moved for tests.
std::vector<std::string> ListSerialDevices(const std::string& devFolder = "/dev",
                                           const std::string& sysTtyFolder = "/sys/class/tty");

// What the device says it is ("u-blox 7 - GPS/GNSS Receiver"): the product name of the USB
// device behind a tty; empty when it has none (a built-in UART, a pseudo-terminal).
std::string SerialDeviceProduct(const std::string& path, const std::string& sysTtyFolder = "/sys/class/tty");

}  // namespace kestra
