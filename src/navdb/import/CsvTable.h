#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// A comma-separated table as the open data sets write it: a header line naming the columns,
// fields optionally in double quotes (a quoted field may hold commas, line breaks and doubled
// quotes), lines ending in LF or CR LF.
class CsvTable {
 public:
  struct Row {
    size_t line = 0;  // line number of the row's first line, from 1
    std::vector<std::string> fields;
  };

  // Parses the whole text. False with a reason when there is no header; a row with a quote
  // left open at the end of the text is reported through `problems` and dropped.
  bool Parse(std::string_view text, std::vector<std::pair<size_t, std::string>>& problems);
  // Index of a column by its header name, or -1.
  int Column(std::string_view name) const;
  const std::vector<Row>& Rows() const { return rows_; }
  // The field of a row, or "" when the row is shorter.
  static const std::string& Field(const Row& row, int column);

 private:
  std::vector<std::string> header_;
  std::vector<Row> rows_;
};

}  // namespace kestra
