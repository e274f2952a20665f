/*
 * Writes the load status report by opening, appending and closing the file for each piece of text,
 * under a lock shared by the whole process. A failure is not thrown or returned; it clears the
 * healthy flag, which stays false until the next Restart.
 */
#include "navdb/loading/LoadReport.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/DataFolders.h"
#include "platform/Folders.h"
#include "platform/Mutex.h"
#include "platform/RegularFile.h"

namespace kestra {
namespace {

// Guards the report file itself: appends of several threads never mix.
Mutex& ReportLock() {
  static Mutex lock;
  return lock;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      // A signal may interrupt the write before any byte is taken, so it is simply tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked; the loop goes on with the rest.
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

std::string LoadReport::DefaultPath() { return WithTrailingSlash(DataFolder(true)) + kLoadReportName; }

void LoadReport::Restart(std::string_view title) {
  {
    MutexLock guard(ReportLock());
    ::unlink(path_.c_str());
  }
  // Set before the title is appended, so that a failure on that first write still counts.
  healthy_ = true;
  Append(title);
}

void LoadReport::Append(std::string_view text) {
  MutexLock guard(ReportLock());
  std::error_code error;
  int fd = OpenRegularFileForAppending(path_, 0644, error);
  if (fd < 0) {
    healthy_ = false;
    return;
  }
  if (!WriteAll(fd, text)) healthy_ = false;
  if (::close(fd) != 0) healthy_ = false;
}

}  // namespace kestra
