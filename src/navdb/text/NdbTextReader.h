#pragma once
#include "navdb/text/LineFileReader.h"

namespace kestra {

// The tab-separated line files: ".NDB" files and the pilot's UserFix.NDB. Each line is one
// navaid or fix (8 fields) or simple airport (10 fields); '!' separates like a TAB and a field
// "X" counts as empty.
class NdbTextReader : public LineFileReader {
 public:
  // Fields kept of one line; a line with more only counts them.
  static constexpr int kMaxFields = 16;

  using LineFileReader::LineFileReader;

 protected:
  void ProcessLine(std::string& errorOut, std::string_view line) override;
  void ProcessFields(std::string& errorOut, std::string_view* fields, int count) override;

 private:
  void ReadNavaid(std::string& errorOut, std::string_view* fields);
  void ReadAirport(std::string& errorOut, std::string_view* fields);
};

// The identifier of a .NDB line as a key part: upper case, blanks and apostrophes as '-'.
std::string NdbIdentifier(std::string_view field);

}  // namespace kestra
