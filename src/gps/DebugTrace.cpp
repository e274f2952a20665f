/*
 * Collects receiver sentences with their events in memory and writes them to a numbered text file
 * on request or on destruction. Whether it is on is decided once, in the constructor.
 */
#include "gps/DebugTrace.h"

#include <sys/stat.h>

#include "platform/AtomicFile.h"

namespace kestra {

namespace {
bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}
}  // namespace

DebugTrace::DebugTrace(std::string folder, bool always) : folder_(std::move(folder)) {
  // Reads folder_, as the parameter has already been moved from.
  on_ = !folder_.empty() && (always || Exists(folder_ + "kestra.txt"));
}

DebugTrace::~DebugTrace() { WriteOut(); }

void DebugTrace::Add(std::string_view sentence, std::string_view event) {
  if (!on_) return;
  std::string line;
  line.reserve(sentence.size() + 1 + event.size());
  line.append(sentence).append(":").append(event);
  lines_.push_back(std::move(line));
}

std::string DebugTrace::WriteOut(std::error_code* error) {
  if (!on_ || lines_.empty()) return {};
  std::string text;
  for (const std::string& line : lines_) text.append(line).append("\r\n");
  // Numbering starts at 1, so the switch file "kestra.txt" is never a candidate.
  for (int n = 1; n < 100000; ++n) {
    std::string path = folder_ + "kestra" + std::to_string(n) + ".txt";
    if (Exists(path)) continue;
    std::error_code why;
    if (!WriteFileAtomically(path, text, why)) {
      if (error) *error = why;
      return {};
    }
    // Cleared after a successful write alone: a failed one keeps the lines for another attempt,
    // and the destructor does not write them twice.
    lines_.clear();
    return path;
  }
  return {};
}

}  // namespace kestra
