/*
 * Finds rows of one area by their "ID" value, or walks them all in file order. In a keyed mode the
 * first Next() runs a binary search for the first match, and later calls step forward until a row
 * no longer matches. The search relies on the rows being sorted by "ID" in the order that Compare
 * uses for the mode. Rows are read into one shared buffer, which the returned view points into.
 */
#include "navdb/AreaCursor.h"

#include <cstdlib>
#include <cstring>

#include "navdb/BinaryDatabaseFile.h"
#include "navdb/NgFormat.h"
#include "navdb/PagedReader.h"

namespace kestra {
namespace {

// The text of an "ID" value for the byte-order comparators.
int CompareBytes(std::string_view key, std::string_view row) {
  size_t n = key.size() < row.size() ? key.size() : row.size();
  int c = n ? std::memcmp(key.data(), row.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (key.size() == row.size()) return 0;
  return key.size() < row.size() ? -1 : 1;
}

}  // namespace

AreaCursor::AreaCursor(const BinaryDatabaseFile& file, const PagedReader& reader,
                       const RowArea& area, const TableLayout& table, int mode,
                       std::string_view key)
    : file_(file),
      reader_(reader),
      table_(table),
      id_(table.Find("ID")),
      start_(area.start),
      count_(table.rowSize ? area.length / table.rowSize : 0),
      mode_(mode),
      key_(key),
      row_(table.rowSize) {
  if (mode_ == kNumber) keyNumber_ = std::strtoll(key_.c_str(), nullptr, 10);
}

bool AreaCursor::ReadRow(uint64_t index) {
  if (index >= count_) return false;
  return reader_.Read(start_ + index * table_.rowSize, row_.data(), row_.size());
}

int AreaCursor::Compare(uint64_t index) {
  // A row that cannot be read counts as lying before the key: Seek moves on to its right, and Next
  // ends there.
  if (!ReadRow(index) || !id_) return 1;
  const uint8_t* field = row_.data() + id_->offset;
  if (mode_ == kNumber) {
    long long number = 0;
    if (id_->type == ng2::kFieldString || id_->type == ng2::kFieldStringRef) {
      number = std::strtoll(file_.ReadString(ng2::ReadU32(field), &reader_).c_str(), nullptr, 10);
    } else if (id_->type == ng2::kFieldBlob) {
      // A blob shorter than four bytes is padded with zeros, so ReadU32 stays inside the buffer.
      uint8_t four[4] = {0, 0, 0, 0};
      std::memcpy(four, field, id_->size < 4 ? id_->size : 4);
      number = ng2::ReadU32(four);
    } else {
      number = ng2::ReadI32(field);
    }
    return keyNumber_ < number ? -1 : keyNumber_ > number ? 1 : 0;
  }
  std::string& text = text_;
  text.clear();
  if (id_->type == ng2::kFieldString || id_->type == ng2::kFieldStringRef) {
    file_.ReadStringInto(ng2::ReadU32(field), text, &reader_);
  } else if (id_->type == ng2::kFieldBlob) {
    for (size_t i = 0; i < id_->size && field[i] != 0; ++i) text.push_back(char(field[i] & 0x7F));
  } else {
    text = std::to_string(ng2::ReadI32(field));
  }
  std::string_view row = text;
  // Cutting the row to the key's length makes key "HP" equal to row "HPN"; a shorter row "H" still
  // sorts before it.
  if (mode_ == kPrefix && row.size() > key_.size()) row = row.substr(0, key_.size());
  return CompareBytes(key_, row);
}

bool AreaCursor::Seek() {
  // The first row that does not sort before the key: a run of equal rows is entered at its
  // first row.
  uint64_t lo = 0, hi = count_;
  // Rows below lo sort before the key, rows from hi on do not; the loop ends when the two meet.
  while (lo < hi) {
    uint64_t mid = lo + (hi - lo) / 2;
    if (Compare(mid) > 0) lo = mid + 1;
    else hi = mid;
  }
  next_ = lo;
  return lo < count_ && Compare(lo) == 0;
}

const RowView* AreaCursor::Next() {
  if (done_) return nullptr;
  if (mode_ == kWalk) {
    if (!ReadRow(next_)) {
      done_ = true;
      return nullptr;
    }
  } else {
    if (!sought_) {
      sought_ = true;
      if (!Seek()) {
        done_ = true;
        return nullptr;
      }
    }
    // Comparing also reloads the row buffer, which after Seek or an earlier call may hold another
    // row.
    if (next_ >= count_ || Compare(next_) != 0) {
      done_ = true;
      return nullptr;
    }
  }
  view_ = RowView{&table_, row_.data(), start_ + next_ * table_.rowSize};
  ++next_;
  return &view_;
}

}  // namespace kestra
