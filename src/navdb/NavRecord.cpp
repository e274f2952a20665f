#include "navdb/NavRecord.h"

#include <algorithm>
#include <cstring>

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

void SortByIdent(std::vector<std::unique_ptr<NavRecord>>& records, size_t maxCount) {
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    const int ident = std::strcmp(a->GetKey(true), b->GetKey(true));
    return ident != 0 ? ident < 0 : std::strcmp(a->GetKey(), b->GetKey()) < 0;
  });
  // The binary files come first in a look-up, so the first of a key is the one kept.
  records.erase(std::unique(records.begin(), records.end(),
                            [](const auto& a, const auto& b) { return std::strcmp(a->GetKey(), b->GetKey()) == 0; }),
                records.end());
  if (records.size() > maxCount) records.resize(maxCount);
}

}  // namespace kestra
