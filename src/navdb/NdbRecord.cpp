/*
 * Copies NDB records and turns their frequency into label text.
 */
#include "navdb/NdbRecord.h"

#include <cstdio>

namespace kestra {

std::unique_ptr<NavRecord> NdbRecord::Clone() const { return std::make_unique<NdbRecord>(*this); }

std::string NdbRecord::GetFreqText() const {
  if (frequency == 0.0f) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(frequency));
  std::string out = text;
  while (out.size() >= 2 && out.back() == '0') out.pop_back();
  // The point stops the loop above, so zeros of the whole part survive: 350.0000 shrinks to "350."
  // and here to "350".
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

void NdbRecord::SetName(std::string_view text) { name_.assign(text.substr(0, kMaxRecordName)); }

}  // namespace kestra
