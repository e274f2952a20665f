#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "gps/PortEndpoint.h"
#include "gps/RecordingLines.h"
#include "platform/Mutex.h"

namespace kestra {

// The receiver's time of a GGA, RMC or GNS sentence ("123519"; "123519.00" reads the same);
// empty for other lines and for a missing or malformed time.
std::string_view FixTimeOf(std::string_view line);

// The pace of a replayed recording: one fix per second where the lines carry the receiver's
// time (the time field of GGA and RMC), else one line per 100 ms. The lines of one fix go
// out together, as a receiver sends them in one burst; attitude lines ("$RPY") between two
// fixes go out 100 ms apart within the second.
class ReplayPace {
 public:
  static constexpr int kFixIntervalMs = 1000;
  static constexpr int kLineIntervalMs = 100;

  // The pause before `line` goes out, in milliseconds; the first line goes at once.
  int PauseBefore(std::string_view line);

 private:
  bool first_ = true;
  bool timed_ = false;
  std::string lastTime_;
  int sinceFixMs_ = 0;  // pauses given to attitude lines since the last fix
};

// A recording played as a receiver: the lines of the file (any line ending), each sent with
// "\r\n" at the pace of ReplayPace. The descriptor is a timer that fires when the next line
// is due. At the end of the file the replay falls silent.
class FileReplay final : public PortEndpoint {
 public:
  // Null with `systemError` (errno) set when the file cannot be opened for reading. Lines
  // longer than RecordingLines::kLongestLine are cut there; the channel drops them as
  // over-long anyway.
  static std::unique_ptr<FileReplay> Open(const std::string& path, int& systemError);
  ~FileReplay() override;

  int Fd() const override { return timer_; }
  ssize_t Read(char* out, size_t capacity) override;
  bool Closed() const override { return false; }
  std::string Problem() const override;

 private:
  FileReplay(RecordingLines lines, int timer);
  // The next non-empty line of the file into next_; false at the end.
  bool FetchLine();
  void ArmTimer(int pauseMs);

  RecordingLines lines_;
  int timer_;
  ReplayPace pace_;
  std::string next_;       // fetched, not yet sent
  bool haveNext_ = false;
  mutable Mutex problemLock_;
  bool ended_ KESTRA_GUARDED_BY(problemLock_) = false;
};

}  // namespace kestra
