#pragma once
#include <string>
#include <vector>

namespace kestra {

// The problems an import met, each with its file and line, in the order they were found.
// Problems never stop an import: the row concerned is skipped or taken in part.
class ImportReport {
 public:
  void Add(const std::string& file, size_t line, const std::string& text) {
    lines_.push_back(file + ":" + std::to_string(line) + ": " + text);
  }
  void AddFile(const std::string& file, const std::string& text) { lines_.push_back(file + ": " + text); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace kestra
