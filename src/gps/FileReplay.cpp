#include "gps/FileReplay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gps/GpsTexts.h"

namespace kestra {

namespace {

// The time field of a GGA or RMC sentence ("123519" or "123519.00"); empty for other lines.
std::string_view FixTime(std::string_view line) {
  if (line.size() < 7 || line[0] != '$') return {};
  std::string_view type = line.substr(3, 3);
  if (type != "GGA" && type != "RMC") return {};
  if (line[6] != ',') return {};
  std::string_view rest = line.substr(7);
  std::string_view time = rest.substr(0, rest.find_first_of(",*"));
  if (time.size() < 6) return {};
  for (size_t i = 0; i < 6; ++i)
    if (time[i] < '0' || time[i] > '9') return {};
  // "123520.00" and "123520" are the same fix.
  if (time.find('.') != std::string_view::npos) {
    time = time.substr(0, time.find_last_not_of('0') + 1);
    if (time.back() == '.') time.remove_suffix(1);
  }
  return time;
}

}  // namespace

int ReplayPace::PauseBefore(std::string_view line) {
  bool first = first_;
  first_ = false;
  std::string_view time = FixTime(line);
  if (time.empty()) {
    if (first) return 0;
    if (!timed_) return kLineIntervalMs;
    // An attitude module sends its lines between the receiver's fixes, several a second:
    // they are spread over the second instead of going out with the next fix.
    if (line.substr(0, 5) == "$RPY," && sinceFixMs_ + kLineIntervalMs < kFixIntervalMs) {
      sinceFixMs_ += kLineIntervalMs;
      return kLineIntervalMs;
    }
    return 0;
  }
  bool newFix = timed_ && time != lastTime_;
  bool firstTimed = !timed_;
  timed_ = true;
  lastTime_ = std::string(time);
  if (first) return 0;
  if (newFix) {
    int pause = kFixIntervalMs - sinceFixMs_;
    sinceFixMs_ = 0;
    return pause;
  }
  return firstTimed ? kLineIntervalMs : 0;
}

std::unique_ptr<FileReplay> FileReplay::Open(const std::string& path, int& systemError) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    systemError = errno;
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    systemError = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    systemError = errno;
    ::close(fd);
    return nullptr;
  }
  int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (timer < 0) {
    systemError = errno;
    std::fclose(file);
    return nullptr;
  }
  std::unique_ptr<FileReplay> replay(new FileReplay(file, timer));
  if (replay->FetchLine()) {
    replay->pace_.PauseBefore(replay->next_);
    replay->ArmTimer(0);
  } else {
    MutexLock lock(replay->problemLock_);
    replay->ended_ = true;
  }
  return replay;
}

FileReplay::FileReplay(std::FILE* file, int timer)
    : file_(file), timer_(timer) {}

FileReplay::~FileReplay() {
  std::fclose(file_);
  ::close(timer_);
}

bool FileReplay::FetchLine() {
  next_.clear();
  haveNext_ = false;
  for (;;) {
    int c = std::getc(file_);
    if (c == EOF) break;
    if (c == '\r' || c == '\n') {
      if (c == '\r') {
        int after = std::getc(file_);
        if (after != '\n' && after != EOF) std::ungetc(after, file_);
      }
      if (next_.empty()) continue;  // blank lines are no part of the receiver's stream
      break;
    }
    if (next_.size() < kLongestLine) next_.push_back(static_cast<char>(c));
  }
  haveNext_ = !next_.empty();
  return haveNext_;
}

void FileReplay::ArmTimer(int pauseMs) {
  itimerspec when{};
  // A zero time would disarm the timer: "at once" is one nanosecond.
  when.it_value.tv_sec = pauseMs / 1000;
  when.it_value.tv_nsec = pauseMs > 0 ? static_cast<long>(pauseMs % 1000) * 1000000L : 1;
  ::timerfd_settime(timer_, 0, &when, nullptr);
}

ssize_t FileReplay::Read(char* out, size_t capacity) {
  uint64_t expirations = 0;
  if (::read(timer_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations) ||
      expirations == 0)
    return 0;  // the next line is not due yet
  size_t written = 0;
  while (haveNext_) {
    if (written + next_.size() + 2 > capacity) {
      ArmTimer(0);  // the rest of this burst on the next pass
      break;
    }
    std::memcpy(out + written, next_.data(), next_.size());
    written += next_.size();
    out[written++] = '\r';
    out[written++] = '\n';
    if (!FetchLine()) {
      MutexLock lock(problemLock_);
      ended_ = true;
      break;
    }
    if (int pause = pace_.PauseBefore(next_); pause > 0) {
      ArmTimer(pause);
      break;
    }
  }
  return static_cast<ssize_t>(written);
}

std::string FileReplay::Problem() const {
  MutexLock lock(problemLock_);
  return ended_ ? std::string(gpstext::kEndOfRecording) : std::string();
}

}  // namespace kestra
