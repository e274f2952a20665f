#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/ReadOnlyFile.h"

namespace kestra {

// The lines of a recorded receiver log, read a piece at a time: any line ending (CR LF, LF or
// CR), and at most kLongestLine characters of a line kept, so a file of one endless line costs
// no more memory than a short one.
class RecordingLines {
 public:
  static constexpr size_t kLongestLine = 512;

  // False with the reason in `error` when the file cannot be opened (or is no regular file).
  bool Open(const std::string& path, std::error_code& error);

  // The next line into `line` (empty lines too); `cut` tells whether it was longer than
  // kLongestLine (the rest is skipped). False at the end of the file or on a read error.
  bool Next(std::string& line, bool& cut);
  // The last read failed (rather than the file ended).
  bool Failed() const { return failed_; }

 private:
  bool Fill();

  ReadOnlyFile file_;
  int64_t offset_ = 0;
  std::unique_ptr<char[]> buffer_;
  size_t start_ = 0, end_ = 0;
  bool afterCr_ = false;  // the last line ended in CR: a LF right after it belongs to it
  bool failed_ = false;
};

}  // namespace kestra
