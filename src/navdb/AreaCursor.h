#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "navdb/TableLayout.h"

namespace kestra {

class BinaryDatabaseFile;
class PagedReader;

// A search in one row area: rows come in file order, starting at the first row that matches
// the key (a binary search) or, for a walk, at the first row of the area.
class AreaCursor {
 public:
  // Comparator modes: 0 walks every row; 1 "ID" equals the key; 2 and 4 "ID" in byte order;
  // 3 "ID" as a number; 5 "ID" begins with the key.
  enum Mode { kWalk = 0, kExact = 1, kOrdered = 2, kNumber = 3, kOrdered2 = 4, kPrefix = 5 };

  AreaCursor(const BinaryDatabaseFile& file, const PagedReader& reader, const RowArea& area,
             const TableLayout& table, int mode, std::string_view key);
  // The next matching row, or null at the end (the view stays valid until the next call).
  const RowView* Next();

 private:
  bool ReadRow(uint64_t index);
  // Sign of key - row; non-zero for a row that cannot be read.
  int Compare(uint64_t index);
  bool Seek();

  const BinaryDatabaseFile& file_;
  const PagedReader& reader_;
  const TableLayout& table_;
  const FieldLayout* id_;
  uint64_t start_;
  uint64_t count_;
  int mode_;
  std::string key_;
  long long keyNumber_ = 0;
  uint64_t next_ = 0;
  bool sought_ = false;
  bool done_ = false;
  std::vector<uint8_t> row_;
  std::string text_;
  RowView view_;
};

}  // namespace kestra
