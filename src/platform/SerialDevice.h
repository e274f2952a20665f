#pragma once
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

struct SerialOpenResult {
  int fd = -1;
  SerialOpenError error = SerialOpenError::kNone;
  int systemError = 0;  // errno of the failing step
};

// Opens a serial device for reading and writing, non-blocking, without making it the
// controlling terminal, exclusively (TIOCEXCL plus a flock held for as long as the descriptor
// is open), so that two programs never share one receiver. The line is not configured here.
SerialOpenResult OpenSerialDevice(const std::string& path);

// Raw 8N1 at `baud`: no parity, no flow control, CLOCAL|CREAD, DTR and RTS raised, null bytes
// and CR kept. False (errno set) when the line refuses the settings.
bool ConfigureSerialLine(int fd, int baud);

// The serial devices present, in the order COM1, COM2, ... take them: /dev/ttyUSB*,
// /dev/ttyACM*, /dev/rfcomm*, /dev/ttyS*, each group by number. A /dev/ttyS* node counts only
// when its UART is known to the kernel (its sysfs "type" is not 0), since Linux creates nodes
// for absent ports. The folders can be moved for tests.
std::vector<std::string> ListSerialDevices(const std::string& devFolder = "/dev",
                                           const std::string& sysTtyFolder = "/sys/class/tty");

}  // namespace kestra
