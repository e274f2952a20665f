/*
 * Hands out a file line by line from one 64 KiB buffer that is refilled when used up. Lines and CR
 * LF pairs may straddle two pieces, so the read position and the pending CR live in the object
 * between calls.
 */
#include "gps/RecordingLines.h"

namespace kestra {

namespace {
constexpr size_t kChunk = 64 * 1024;
}  // namespace

bool RecordingLines::Open(const std::string& path, std::error_code& error) {
  if (!file_.Open(path, error)) return false;
  buffer_ = std::make_unique<char[]>(kChunk);
  offset_ = 0;
  start_ = end_ = 0;
  afterCr_ = failed_ = false;
  return true;
}

bool RecordingLines::Fill() {
  if (!file_.IsOpen()) return false;
  int64_t n = file_.ReadAt(offset_, buffer_.get(), kChunk);
  if (n < 0) failed_ = true;
  if (n <= 0) return false;
  offset_ += n;
  start_ = 0;
  end_ = static_cast<size_t>(n);
  return true;
}

bool RecordingLines::Next(std::string& line, bool& cut) {
  line.clear();
  cut = false;
  bool any = false;  // a character or a line end of this line has been read
  for (;;) {
    // At the end of the file a last line without a line end still counts; the call after it
    // returns false.
    if (start_ == end_ && !Fill()) return any;
    if (afterCr_) {
      afterCr_ = false;
      // Without this skip the LF of a CR LF pair would come out as an extra empty line.
      if (buffer_[start_] == '\n') {
        ++start_;
        continue;
      }
    }
    while (start_ < end_) {
      const char c = buffer_[start_++];
      any = true;
      if (c == '\r' || c == '\n') {
        afterCr_ = c == '\r';
        return true;
      }
      if (line.size() < kLongestLine)
        line.push_back(c);
      else
        cut = true;
    }
  }
}

}  // namespace kestra
