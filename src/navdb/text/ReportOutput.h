#pragma once
#include <string_view>

namespace kestra {

// Where the database readers write the lines of the load status report.
class ReportOutput {
 public:
  virtual ~ReportOutput() = default;
  virtual void Append(std::string_view text) = 0;
};

// A report that is thrown away (benchmarks, tools that only want the records).
class NullReport : public ReportOutput {
 public:
  void Append(std::string_view) override {}
};

}  // namespace kestra
