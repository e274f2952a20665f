#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestra {

namespace {

class RegularFileCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "kestra.file"; }
  std::string message(int) const override { return "Not a regular file"; }
};

std::error_code KindError(mode_t mode) {
  return S_ISDIR(mode) ? std::make_error_code(std::errc::is_a_directory) : NotRegularFileError();
}

std::error_code SystemError() { return std::error_code(errno, std::generic_category()); }

// Opens with `flags` (O_NONBLOCK added, so that neither a FIFO without a writer nor a serial
// device waits) and keeps the descriptor only for a regular file.
int OpenChecked(const std::string& path, int flags, int mode, std::error_code& error) {
  error.clear();
  struct stat st {};
  // A path that exists and is no regular file is refused before it is opened at all: opening
  // some devices has effects of its own.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = KindError(st.st_mode);
    return -1;
  }
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    // A FIFO made between the check and the open, opened for writing without a reader.
    error = errno == ENXIO ? NotRegularFileError() : SystemError();
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    error = SystemError();
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    error = KindError(st.st_mode);
    ::close(fd);
    return -1;
  }
  // Reads of a regular file never wait anyway; the flag is taken off for plain semantics.
  int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::error_code NotRegularFileError() {
  static const RegularFileCategory category;
  return std::error_code(1, category);
}

int OpenRegularFileForReading(const std::string& path, std::error_code& error) {
  return OpenChecked(path, O_RDONLY, 0, error);
}

int OpenRegularFileForAppending(const std::string& path, int mode, std::error_code& error) {
  return OpenChecked(path, O_RDWR | O_CREAT | O_APPEND, mode, error);
}

bool CanReadRegularFile(const std::string& path, std::error_code& error) {
  int fd = OpenRegularFileForReading(path, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace kestra
