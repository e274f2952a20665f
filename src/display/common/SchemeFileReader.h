#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "display/common/BuiltInSchemes.h"
#include "platform/ReadOnlyFile.h"

namespace kestra {

// Colour-scheme files ("*.SCM"): lines "key = r,g,b" or "key = RRGGBB", ";" comments, saved as
// 8-bit text or as UTF-16 (with or without byte-order mark). A file only overrides the keys it
// names.
class SchemeFileReader {
 public:
  // Files this long or longer are not scheme files and are refused whole.
  static constexpr size_t kMaxFileBytes = 20480;

  // Sets `table` entries from the file's lines; false (table untouched) when the file cannot
  // be read or is too long.
  static bool ReadFile(const std::string& path, SchemeEntries& table);
  static bool ReadFile(const ReadOnlyFile& file, SchemeEntries& table);
  // Sets `table` entries from the raw bytes of a file; malformed lines are skipped.
  static void ParseBytes(std::string_view bytes, SchemeEntries& table);
  // The 8-bit text of the bytes: UTF-16 (by byte-order mark, or zero odd bytes) keeps only the
  // low byte of each unit.
  static std::string DecodeText(std::string_view bytes);
  // One line; false when it sets nothing.
  static bool ParseLine(std::string_view line, std::string& key, RgbColor& color);
};

}  // namespace kestra
