// Any bytes as a colour-scheme file: never a crash, never a read outside the input, and the
// table keeps every built-in key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "display/common/SchemeFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= kestra::SchemeFileReader::kMaxFileBytes) return 0;
  kestra::SchemeEntries table;
  kestra::StoreDayColors(table);
  kestra::SchemeFileReader::ParseBytes(std::string_view(reinterpret_cast<const char*>(data), size), table);
  if (table.size() < kestra::kColorKeyCount) std::abort();
  return 0;
}
