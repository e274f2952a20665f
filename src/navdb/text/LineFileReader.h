#pragma once
#include <string>
#include <string_view>

#include "navdb/text/RecordTarget.h"
#include "navdb/text/ReportOutput.h"

namespace kestra {

// Error text of a text database that cannot be opened (string 61239).
inline constexpr const char* kText61239FileOpenError = "File open error.";

// The common reading of the line-based text databases: the file is read in chunks, two-byte
// little-endian text is brought to single bytes, lines are cut at CR, LF or CR LF, and each
// line goes to the concrete reader. Every problem becomes a report line with its line number;
// nothing in a file stops the reading of the next one.
class LineFileReader {
 public:
  // Bytes read per step, and the size at which one line is given up on.
  static constexpr size_t kChunkSize = 1024;
  static constexpr size_t kMaxLineLength = 1 << 20;

  explicit LineFileReader(RecordTarget& target) : target_(target) {}
  virtual ~LineFileReader() = default;
  LineFileReader(const LineFileReader&) = delete;
  LineFileReader& operator=(const LineFileReader&) = delete;

  // Reads a whole file into the target, reporting as it goes. The result is empty, or
  // "File open error." when the file cannot be opened (then nothing is reported).
  std::string LoadFile(const std::string& path, ReportOutput& report);

  // The same reading for bytes already in memory, fed in chunks as a file would be.
  void Begin(ReportOutput& report);
  void Feed(std::string_view chunk);
  void End();

  int LineNumber() const { return lineNumber_; }

 protected:
  // One line without its line end; a non-empty error text is reported as an ERROR.
  virtual void ProcessLine(std::string& errorOut, std::string_view line) = 0;
  // The line's fields, for readers of separated fields.
  virtual void ProcessFields(std::string& /*errorOut*/, std::string_view* /*fields*/,
                             int /*count*/) {}
  // After the last line.
  virtual void EndOfInput() {}

  // Reports "  Line n: KIND text" for the current line.
  void Report(const char* kind, std::string_view text);
  void ReportError(std::string_view text) { Report("ERROR", text); }
  void ReportWarning(std::string_view text) { Report("WARNING", text); }

  RecordTarget& Target() { return target_; }

 private:
  void Convert(std::string_view chunk);
  void CutLines(bool last);
  void HandleLine(std::string_view line);

  RecordTarget& target_;
  ReportOutput* report_ = nullptr;
  int lineNumber_ = 1;
  std::string carry_;
  size_t scanned_ = 0;      // bytes of carry_ already searched for a line end
  bool afterCr_ = false;    // the last break was a CR, so a LF right after it is part of it
  bool skipping_ = false;   // inside a line too long to keep, up to its end
};

}  // namespace kestra
