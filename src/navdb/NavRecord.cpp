#include "navdb/NavRecord.h"

namespace kestra {

const char* NavRecord::GetKey(bool withoutPrefix) const {
  if (withoutPrefix) return key_.size() >= 2 ? key_.c_str() + 2 : "";
  return key_.c_str();
}

bool NavRecord::SetKey(std::string_view text) {
  if (text.size() > kMaxKeyLength || text.find('\0') != std::string_view::npos) return false;
  key_.assign(text);
  return true;
}

}  // namespace kestra
