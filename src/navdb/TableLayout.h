#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// One field of a binary database table: its place in the fixed-size row.
struct FieldLayout {
  std::string name;
  uint8_t type = 0;
  uint8_t size = 0;     // bytes taken in the row
  uint32_t offset = 0;  // from the start of the row
};

// A table of the table directory: a fixed row layout of typed fields.
struct TableLayout {
  std::string name;
  uint32_t number = 0;
  uint32_t rowSize = 0;
  std::vector<FieldLayout> fields;
  std::vector<uint32_t> keyFields;

  const FieldLayout* Find(std::string_view fieldName) const {
    for (const FieldLayout& f : fields) {
      if (f.name == fieldName) return &f;
    }
    return nullptr;
  }
};

// A contiguous, sorted run of rows of one table, addressed by name.
struct RowArea {
  std::string name;
  uint32_t table = 0;
  uint32_t start = 0;
  uint32_t length = 0;
};

// One row as read from a file: its table, its bytes and where it lies in the file.
struct RowView {
  const TableLayout* table = nullptr;
  const uint8_t* bytes = nullptr;
  uint64_t offset = 0;
};

}  // namespace kestra
