// Any bytes as kestra.ini (or profile.ini, which has the same lines): parsed, every entry read
// back through the typed accessors, written and parsed again. Saving must not change what the
// file said.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "core/Numbers.h"
#include "platform/EntryText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> entries;
  for (auto& [name, value] : kestra::ParseEntryText(bytes)) entries[name] = value;
  int number = 0;
  for (const auto& [name, value] : entries) {
    if (name.find(':') != std::string::npos) (void)kestra::TryParseInt(value, number);
  }
  std::map<std::string, std::string> reread;
  for (auto& [name, value] : kestra::ParseEntryText(kestra::FormatEntryText(entries))) reread[name] = value;
  if (reread != entries) std::abort();
  return 0;
}
