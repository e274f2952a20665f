#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace kestra {

// A file opened for reading whose reads name their own offset (pread), so several threads may
// read one open file at once without sharing a file position.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;

  // Opens a regular file (never waiting on a FIFO or device, see RegularFile.h); false when it
  // cannot be opened or is no regular file, with the reason in `error` or errno.
  bool Open(const std::string& path);
  bool Open(const std::string& path, std::error_code& error);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int64_t Size() const { return size_; }

  // Reads up to `length` bytes at `offset`; returns the bytes read (short at the end of the
  // file), 0 for an offset at or past the end, -1 on an error.
  int64_t ReadAt(int64_t offset, void* buffer, size_t length) const;
  // True only when exactly `length` bytes at `offset` lie inside the file and were read.
  bool ReadExact(int64_t offset, void* buffer, size_t length) const;

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

}  // namespace kestra
