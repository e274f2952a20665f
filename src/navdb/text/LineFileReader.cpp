#include "navdb/text/LineFileReader.h"

#include <algorithm>
#include <vector>

#include "platform/ReadOnlyFile.h"

namespace kestra {

std::string LineFileReader::LoadFile(const std::string& path, ReportOutput& report) {
  report.Append("Loading " + path + "\r\n");
  ReadOnlyFile file;
  if (!file.Open(path)) return kText61239FileOpenError;
  Begin(report);
  // Read in large blocks to spare system calls; the text is still judged and converted in
  // chunks of kChunkSize bytes, at the same offsets.
  constexpr size_t kBlockSize = 64 * kChunkSize;
  std::vector<char> buffer(kBlockSize);
  int64_t offset = 0;
  while (offset < file.Size()) {
    int64_t got = file.ReadAt(offset, buffer.data(), buffer.size());
    if (got < 0) {
      ReportError("File read error");
      break;
    }
    if (got == 0) break;  // the file shrank while being read
    for (int64_t at = 0; at < got; at += static_cast<int64_t>(kChunkSize)) {
      size_t length = static_cast<size_t>(std::min<int64_t>(got - at, kChunkSize));
      Feed(std::string_view(buffer.data() + at, length));
    }
    offset += got;
  }
  End();
  report.Append("  Done\r\n\r\n");
  return {};
}

void LineFileReader::Begin(ReportOutput& report) {
  report_ = &report;
  lineNumber_ = 1;
  carry_.clear();
  scanned_ = 0;
  afterCr_ = false;
  skipping_ = false;
}

void LineFileReader::Feed(std::string_view chunk) {
  Convert(chunk);
  CutLines(false);
}

void LineFileReader::End() {
  CutLines(true);
  EndOfInput();
}

// Two-byte little-endian text (a chunk with the byte-order mark, or one whose every second
// byte is zero) keeps its low bytes only; anything else is single-byte text already.
void LineFileReader::Convert(std::string_view chunk) {
  bool marked = chunk.size() >= 2 && static_cast<unsigned char>(chunk[0]) == 0xFF &&
                static_cast<unsigned char>(chunk[1]) == 0xFE;
  bool wide = marked;
  if (!wide && !chunk.empty() && chunk.size() % 2 == 0) {
    wide = true;
    for (size_t i = 1; i < chunk.size(); i += 2) {
      if (chunk[i] != 0) {
        wide = false;
        break;
      }
    }
  }
  if (!wide) {
    carry_.append(chunk);
    return;
  }
  for (size_t i = marked ? 2 : 0; i < chunk.size(); i += 2) carry_.push_back(chunk[i]);
}

void LineFileReader::CutLines(bool last) {
  size_t start = 0;
  size_t i = scanned_;
  while (i < carry_.size()) {
    char c = carry_[i];
    if (c != '\r' && c != '\n') {
      afterCr_ = false;
      ++i;
      continue;
    }
    if (c == '\n' && afterCr_ && i == start) {
      // The LF of a CR LF whose CR ended the previous line.
      afterCr_ = false;
      start = ++i;
      continue;
    }
    afterCr_ = c == '\r';
    HandleLine(std::string_view(carry_).substr(start, i - start));
    start = ++i;
  }
  if (last) {
    if (start < carry_.size()) HandleLine(std::string_view(carry_).substr(start));
    carry_.clear();
    scanned_ = 0;
    return;
  }
  carry_.erase(0, start);
  scanned_ = carry_.size();
  if (carry_.size() > kMaxLineLength) {
    // A line this long is not a record; dropping it up to its end keeps memory bounded for
    // a file without line ends.
    if (!skipping_) {
      ReportError("Line too long.");
      skipping_ = true;
    }
    carry_.clear();
    scanned_ = 0;
  }
}

void LineFileReader::HandleLine(std::string_view line) {
  if (skipping_) {
    // The end of a line already reported as too long.
    skipping_ = false;
  } else {
    std::string error;
    ProcessLine(error, line);
    if (!error.empty()) ReportError(error);
  }
  ++lineNumber_;
}

void LineFileReader::Report(const char* kind, std::string_view text) {
  if (!report_) return;
  std::string line = "  Line " + std::to_string(lineNumber_) + ": " + kind + " ";
  line.append(text);
  line += "\r\n";
  report_->Append(line);
}

}  // namespace kestra
