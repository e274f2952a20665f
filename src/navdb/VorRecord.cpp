/*
 * Copies VOR records and turns their frequency into label text.
 */
#include "navdb/VorRecord.h"

#include <cstdio>

namespace kestra {

std::unique_ptr<NavRecord> VorRecord::Clone() const { return std::make_unique<VorRecord>(*this); }

std::string VorRecord::GetFreqText() const {
  if (frequency == 0.0f) return {};
  char text[64];
  // Four decimals round away the float's error: 113.9f widens to about 113.9000015 and prints as
  // 113.9000.
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(frequency));
  std::string out = text;
  while (out.size() >= 2 && out.back() == '0' && out[out.size() - 2] != '.') out.pop_back();
  return out;
}

void VorRecord::SetName(std::string_view text) { name_.assign(text.substr(0, kMaxRecordName)); }

}  // namespace kestra
