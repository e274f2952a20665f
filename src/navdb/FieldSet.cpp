/*
 * Keeps one typed value per field name and converts it on reading. A writer gets a value from Slot
 * and fills it, while Number, Int, Text and TypeOf go through Get and turn an absent field into a
 * default.
 */
#include "navdb/FieldSet.h"

#include <cmath>

namespace kestra {

FieldValue* FieldSet::Slot(const std::string& name, int type) {
  auto it = values_.find(name);
  // A reused value still holds its old contents until the caller sets new ones.
  if (it != values_.end() && it->second->GetType() == type) return it->second.get();
  std::unique_ptr<FieldValue> value = FieldValue::Make(type);
  if (!value) return nullptr;
  FieldValue* raw = value.get();
  // This destroys a value of another type under the name, so pointers to it from earlier calls
  // become invalid.
  values_.insert_or_assign(name, std::move(value));
  return raw;
}

const FieldValue* FieldSet::Get(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : it->second.get();
}

double FieldSet::Number(std::string_view name, double fallback) const {
  const FieldValue* value = Get(name);
  return value ? value->Number() : fallback;
}

int32_t FieldSet::Int(std::string_view name, int32_t fallback) const {
  const FieldValue* value = Get(name);
  if (!value) return fallback;
  double n = value->Number();
  // Casting a double outside the target range is undefined, so NaN and such numbers are refused
  // first. 4294967295 passes and becomes -1.
  if (!std::isfinite(n) || n > 4294967295.0 || n < -2147483648.0) return fallback;
  // Blob and integer bytes are a 32-bit pattern; keep it as such.
  return n > 2147483647.0 ? static_cast<int32_t>(static_cast<uint32_t>(n))
                          : static_cast<int32_t>(n);
}

std::string FieldSet::Text(std::string_view name) const {
  const FieldValue* value = Get(name);
  return value ? value->Text() : std::string();
}

int FieldSet::TypeOf(std::string_view name) const {
  const FieldValue* value = Get(name);
  return value ? value->GetType() : 0;
}

}  // namespace kestra
