#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "navdb/FieldValue.h"

namespace kestra {

// The decoded fields of one row, by field name; owns its values.
class FieldSet {
 public:
  // The value stored under `name` when it is of `type`, else a fresh value of that type
  // replacing any other; null for an unknown type.
  FieldValue* Slot(const std::string& name, int type);

  const FieldValue* Get(std::string_view name) const;
  bool Has(std::string_view name) const { return Get(name) != nullptr; }
  // The field as a number, or `fallback` when the row has no such field.
  double Number(std::string_view name, double fallback = 0.0) const;
  int32_t Int(std::string_view name, int32_t fallback = 0) const;
  // The text of a string field; empty when absent or of another kind.
  std::string Text(std::string_view name) const;
  int TypeOf(std::string_view name) const;
  void Clear() { values_.clear(); }
  const std::map<std::string, std::unique_ptr<FieldValue>, std::less<>>& Values() const {
    return values_;
  }

 private:
  std::map<std::string, std::unique_ptr<FieldValue>, std::less<>> values_;
};

}  // namespace kestra
