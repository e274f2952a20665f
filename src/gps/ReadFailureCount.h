#pragma once

namespace kestra {

// Decides, from the errno of each failed read, when a serial port has failed for good.
// Interrupted or empty reads are retried; an unplugged device (EIO, ENXIO, ENODEV) fails at
// once so the link supervision reopens it; any other error fails on the sixth in a row.
class ReadFailureCount {
 public:
  static constexpr int kLimit = 6;
  enum class Verdict { kRetry, kEndPass, kFailed };

  Verdict OnError(int systemError);
  void OnSuccess() { count_ = 0; }

 private:
  int count_ = 0;
};

}  // namespace kestra
