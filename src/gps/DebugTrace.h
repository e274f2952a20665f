#pragma once
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kestra {

// The optional receiver trace: switched on by a file "kestra.txt" in the data folder, kept in
// memory while the program runs and written to the first free "kestra%d.txt" of that folder
// at the end. Not synchronised; the fix state guards it with its fix lock.
class DebugTrace {
 public:
  // `folder` (ending in "/") is looked at for "kestra.txt"; empty leaves the trace off.
  // `always`: on without the switch file (a tool asked for the trace on its command line).
  explicit DebugTrace(std::string folder, bool always = false);
  // Writes the lines out (WriteOut), so a trace is never lost at shut-down.
  ~DebugTrace();
  DebugTrace(const DebugTrace&) = delete;
  DebugTrace& operator=(const DebugTrace&) = delete;

  bool On() const { return on_; }
  // "sentence:event"; the event texts begin with a space. Ignored while off.
  void Add(std::string_view sentence, std::string_view event);
  const std::vector<std::string>& Lines() const { return lines_; }
  // Writes the lines, each ended by "\r\n", to the first free kestra1.txt, kestra2.txt, ...;
  // the name written, or empty when off, empty or the file could not be written (then with the
  // system's reason in `error` when given).
  std::string WriteOut(std::error_code* error = nullptr);

 private:
  std::string folder_;
  bool on_ = false;
  std::vector<std::string> lines_;
};

}  // namespace kestra
