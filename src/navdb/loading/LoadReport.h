#pragma once
#include <atomic>
#include <string>

#include "navdb/text/ReportOutput.h"

namespace kestra {

// The name of the load status report in the first data folder.
inline constexpr const char* kLoadReportName = "kestra load status.txt";

// The load status report file. Every piece of text is appended on its own (open, write at
// the end, close) under one lock for the whole process, so the report is complete on disk
// whatever happens later and writers on several threads never mix their lines.
class LoadReport : public ReportOutput {
 public:
  explicit LoadReport(std::string path) : path_(std::move(path)) {}
  // The report of the program: DataFolder(true) + "kestra load status.txt".
  static std::string DefaultPath();

  // Deletes the old report, then writes `title` as the start of the new one.
  void Restart(std::string_view title);
  void Append(std::string_view text) override;
  // False once an append could not be written (the loading goes on without it).
  bool Healthy() const { return healthy_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::atomic<bool> healthy_{true};
};

}  // namespace kestra
