#include "gps/FileReplay.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gps/GpsTexts.h"
#include "gps/NmeaFields.h"

namespace kestra {

std::string_view FixTimeOf(std::string_view line) {
  if (line.size() < 7 || line[0] != '$') return {};
  std::string_view type = line.substr(3, 3);
  if (type != "GGA" && type != "RMC" && type != "GNS") return {};
  if (line[6] != ',') return {};
  std::string_view rest = line.substr(7);
  return ComparableTime(rest.substr(0, rest.find_first_of(",*")));
}

int ReplayPace::PauseBefore(std::string_view line) {
  bool first = first_;
  first_ = false;
  std::string_view time = FixTimeOf(line);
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
  RecordingLines lines;
  std::error_code error;
  if (!lines.Open(path, error)) {
    // A FIFO or device is no recording: "no such device" rather than a wait for its writer.
    systemError = error.category() == std::generic_category() ? error.value() : ENODEV;
    return nullptr;
  }
  int timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (timer < 0) {
    systemError = errno;
    return nullptr;
  }
  std::unique_ptr<FileReplay> replay(new FileReplay(std::move(lines), timer));
  if (replay->FetchLine()) {
    replay->pace_.PauseBefore(replay->next_);
    replay->ArmTimer(0);
  } else {
    MutexLock lock(replay->problemLock_);
    replay->ended_ = true;
  }
  return replay;
}

FileReplay::FileReplay(RecordingLines lines, int timer) : lines_(std::move(lines)), timer_(timer) {}

FileReplay::~FileReplay() { ::close(timer_); }

bool FileReplay::FetchLine() {
  bool cut = false;
  haveNext_ = false;
  // Blank lines are no part of the receiver's stream.
  while (lines_.Next(next_, cut))
    if (!next_.empty()) return haveNext_ = true;
  next_.clear();
  return false;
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
