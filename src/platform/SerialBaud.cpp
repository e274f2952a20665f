/*
 * Swaps the baud bits of the line's current settings for BOTHER, which makes the kernel take the
 * rate as a number.
 */
#include "platform/SerialBaud.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace kestra {

bool SetCustomBaud(int fd, int baud) {
  termios2 line{};
  if (::ioctl(fd, TCGETS2, &line) != 0) return false;
  line.c_cflag &= ~CBAUD;
  line.c_cflag |= BOTHER;
  line.c_ispeed = static_cast<speed_t>(baud);
  line.c_ospeed = static_cast<speed_t>(baud);
  return ::ioctl(fd, TCSETS2, &line) == 0;
}

}  // namespace kestra
