/*
 * Owns one descriptor together with the file size taken when it was opened. Open() stores both
 * only after every step has worked, and Close() or a move resets them to -1 and 0, so a descriptor
 * is closed once. ReadExact() checks the range against that stored size, then leaves the reading
 * to ReadAt().
 */
#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/RegularFile.h"

namespace kestra {

ReadOnlyFile::~ReadOnlyFile() { Close(); }

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

bool ReadOnlyFile::Open(const std::string& path) {
  std::error_code error;
  if (Open(path, error)) return true;
  // Callers that look at errno only: a FIFO or device reads as "no such device".
  errno = error.category() == std::generic_category() ? error.value() : ENODEV;
  return false;
}

bool ReadOnlyFile::Open(const std::string& path, std::error_code& error) {
  // The old file goes first, so a failed Open() leaves the object closed.
  Close();
  int fd = OpenRegularFileForReading(path, error);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::error_code(errno, std::generic_category());
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = st.st_size;
  return true;
}

void ReadOnlyFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

int64_t ReadOnlyFile::ReadAt(int64_t offset, void* buffer, size_t length) const {
  if (fd_ < 0 || offset < 0) return -1;
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < length) {
    // pread may return fewer bytes than asked, so the loop continues from offset + done until the
    // end of the file.
    ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool ReadOnlyFile::ReadExact(int64_t offset, void* buffer, size_t length) const {
  // Subtracting avoids overflow in offset + length: with size_ 100 and offset 90, length 10 passes
  // and 11 fails. A file that has shrunk since Open() still fails below, by a short count.
  if (offset < 0 || offset > size_ || length > static_cast<uint64_t>(size_ - offset)) return false;
  return ReadAt(offset, buffer, length) == static_cast<int64_t>(length);
}

}  // namespace kestra
