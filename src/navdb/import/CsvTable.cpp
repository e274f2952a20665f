/*
 * Splits comma-separated text into a header and rows in one pass over the characters. The outer
 * loop makes a row each turn, the inner one its fields, with the quote state carried across line
 * breaks. The first row that is not blank becomes the header, and Column turns a header name into
 * the index that Field takes.
 */
#include "navdb/import/CsvTable.h"

namespace kestra {

bool CsvTable::Parse(std::string_view text, std::vector<std::pair<size_t, std::string>>& problems) {
  header_.clear();
  rows_.clear();
  size_t at = 0;
  size_t line = 1;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;  // a byte-order mark some editors add
  bool first = true;
  while (at < text.size()) {
    Row row;
    row.line = line;
    std::string field;
    bool quoted = false;
    bool open = false;  // inside quotes
    bool ended = false;
    while (at < text.size()) {
      char c = text[at++];
      if (open) {
        if (c == '"') {
          if (at < text.size() && text[at] == '"') {
            field += '"';
            ++at;
          } else {
            open = false;
          }
        } else {
          if (c == '\n') ++line;
          field += c;
        }
        continue;
      }
      // A quote opens only at the start of a field; in 5" it is an ordinary character.
      if (c == '"' && field.empty() && !quoted) {
        open = quoted = true;
      } else if (c == ',') {
        row.fields.push_back(std::move(field));
        field.clear();
        quoted = false;
      } else if (c == '\n' || c == '\r') {
        if (c == '\r' && at < text.size() && text[at] == '\n') ++at;
        ++line;
        ended = true;
        break;
      } else {
        field += c;
      }
    }
    if (open) {
      problems.emplace_back(row.line, "Quote not closed; row skipped.");
      break;
    }
    (void)ended;
    // The last field has no comma after it, so it is added here, also when the text ends without a
    // line break.
    row.fields.push_back(std::move(field));
    // A line holding just "" is kept as a row, because quoted is still set.
    if (row.fields.size() == 1 && row.fields[0].empty() && !quoted) continue;  // blank line
    if (first) {
      header_ = std::move(row.fields);
      first = false;
    } else {
      rows_.push_back(std::move(row));
    }
  }
  return !header_.empty();
}

int CsvTable::Column(std::string_view name) const {
  for (size_t i = 0; i < header_.size(); ++i) {
    if (header_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string& CsvTable::Field(const Row& row, int column) {
  static const std::string kEmpty;
  // Column's -1 for a missing name ends here too, so callers may pass it straight on.
  if (column < 0 || static_cast<size_t>(column) >= row.fields.size()) return kEmpty;
  return row.fields[column];
}

}  // namespace kestra
