#pragma once

namespace kestra {

// Sets a baud rate that has no termios constant (14400) through the kernel's termios2
// interface. Kept apart because its kernel header clashes with <termios.h>.
bool SetCustomBaud(int fd, int baud);

}  // namespace kestra
