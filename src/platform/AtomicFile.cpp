#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/ReadOnlyFile.h"

namespace kestra {

namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

constexpr std::string_view kTemporarySuffix = ".kestra-tmp";
constexpr int kRandomLength = 6;

// Creates PATH.XXXXXX.kestra-tmp with a fresh random part. Unlike mkstemp (always 0600) the
// file is created 0666 so that the kernel applies the process's umask, as to any new file.
int CreateTemporary(const std::string& path, std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kRandomLength];
    if (::getentropy(random, sizeof random) != 0) return -1;
    name = path + ".";
    for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
    name += kTemporarySuffix;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// A live writer holds a lock on its temporary from creation to rename; the age check covers
// the instant between the two.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsAtomicWriteTemporary(entry->d_name)) continue;
    std::string full = folder + "/" + entry->d_name;
    int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kStaleTemporarySeconds &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(full.c_str());
    }
    ::close(fd);
  }
  ::closedir(dir);
}

std::string FollowSymbolicLinks(const std::string& path) {
  // The kernel's own limit of links followed in one lookup.
  constexpr int kMaxLinks = 40;
  std::string current = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return current;
    target.resize(static_cast<size_t>(length));
    if (target.front() != '/') target = FolderOf(current) + "/" + target;
    current = target;
  }
  return current;  // a loop of links: still a link, which the writer refuses
}

bool IsAtomicWriteTemporary(std::string_view name) {
  // NAME.XXXXXX.kestra-tmp, with a non-empty NAME.
  const size_t tail = 1 + kRandomLength + kTemporarySuffix.size();
  return name.size() > tail && name.ends_with(kTemporarySuffix) && name[name.size() - tail] == '.';
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  std::error_code ignored;
  return WriteFileAtomically(path, contents, ignored);
}

bool WriteFileAtomically(const std::string& requested, std::string_view contents, std::error_code& error) {
  error.clear();
  auto failed = [&error] {
    error = std::error_code(errno, std::generic_category());
    return false;
  };
  // Replacing a link would leave its target stale: the target is what gets the new contents.
  const std::string target = FollowSymbolicLinks(requested);
  if (struct stat st {}; ::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    errno = ELOOP;
    return failed();
  }
  RemoveStaleTemporaries(FolderOf(target));
  std::string name;
  int fd = CreateTemporary(target, name);
  if (fd < 0) return failed();
  ::flock(fd, LOCK_EX);
  // Keep the permissions of the file being replaced; a new file keeps what creation gave it.
  struct stat old {};
  bool ok = (::stat(target.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0) &&
            WriteAll(fd, contents) && ::fsync(fd) == 0;
  // Renamed while still open, so the lock covers the temporary until it has its final name.
  ok = ok && ::rename(name.c_str(), target.c_str()) == 0;
  if (!ok) failed();
  ::close(fd);
  if (ok) return true;
  ::unlink(name.c_str());
  return false;
}

bool ReadWholeFile(const std::string& path, std::string& out, int64_t maxBytes) {
  std::error_code ignored;
  return ReadWholeFile(path, out, ignored, maxBytes);
}

bool ReadWholeFile(const std::string& path, std::string& out, std::error_code& error, int64_t maxBytes) {
  error.clear();
  ReadOnlyFile file;
  if (!file.Open(path, error)) return false;
  if (file.Size() > maxBytes) {
    error = std::make_error_code(std::errc::file_too_large);
    return false;
  }
  out.assign(static_cast<size_t>(file.Size()), '\0');
  errno = 0;
  if (file.ReadAt(0, out.data(), out.size()) == static_cast<int64_t>(out.size())) return true;
  error = errno != 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
  return false;
}

std::string FileErrorText(std::string_view operation, const std::string& path, const std::error_code& error) {
  std::string text = "Cannot " + std::string(operation) + " " + path;
  if (error) text += ": " + error.message();
  return text;
}

}  // namespace kestra
