/*
 * Reads colour overrides from a scheme file into an existing table. ReadFile fetches the bytes in
 * one read, ParseBytes has DecodeText reduce them to 8-bit text and cuts that into lines, and
 * ParseLine turns a line into a key and a colour. Entries are assigned as the lines come, so a key
 * named twice keeps the colour of its last valid line.
 */
#include "display/common/SchemeFileReader.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/ReadOnlyFile.h"

namespace kestra {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A number as "%d" or "%x" reads it: blanks skipped, an optional sign, (for hex) an optional
// "0x". Kept modulo 2^32, which keeps the low bits exact however long the digits run.
bool ReadNumber(std::string_view& s, int base, uint32_t& value) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (base == 16 && i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    size_t j = i + 2;
    // The prefix is skipped only when a hex digit follows it; otherwise the "0" is read as the
    // number and the "x" ends it.
    bool hexAfter = j < s.size() && (std::isxdigit(static_cast<unsigned char>(s[j])) != 0);
    if (hexAfter) i = j;
  }
  uint32_t v = 0;
  size_t digits = 0;
  for (; i < s.size(); ++i, ++digits) {
    char c = s[i];
    uint32_t d;
    if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
    else break;
    v = v * static_cast<uint32_t>(base) + d;
  }
  if (digits == 0) return false;
  // Unsigned negation wraps: -1 becomes 0xFFFFFFFF, whose low byte is 255.
  value = negative ? 0u - v : v;
  s.remove_prefix(i);
  return true;
}

// Writes the colour only after all three numbers are read. Each channel keeps the low byte, so 256
// becomes 0, and text after the third number is ignored.
bool ReadTriple(std::string_view s, RgbColor& color) {
  uint32_t parts[3];
  for (int n = 0; n < 3; ++n) {
    if (n > 0) {
      if (s.empty() || s.front() != ',') return false;
      s.remove_prefix(1);
    }
    if (!ReadNumber(s, 10, parts[n])) return false;
  }
  color = {static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]), static_cast<uint8_t>(parts[2])};
  return true;
}

bool ReadHex(std::string_view s, RgbColor& color) {
  uint32_t v = 0;
  if (!ReadNumber(s, 16, v)) return false;
  // "FF8000" gives red 255, green 128, blue 0; a shorter number such as "80" sets only blue.
  color = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  return true;
}

}  // namespace

bool SchemeFileReader::ReadFile(const std::string& path, SchemeEntries& table) {
  ReadOnlyFile file;
  return file.Open(path) && ReadFile(file, table);
}

bool SchemeFileReader::ReadFile(const ReadOnlyFile& file, SchemeEntries& table) {
  std::vector<char> buffer(kMaxFileBytes);
  int64_t got = file.ReadAt(0, buffer.data(), buffer.size());
  // The buffer is exactly as long as the limit, so a full buffer means the file is too long.
  if (got < 0 || static_cast<size_t>(got) >= kMaxFileBytes) return false;
  ParseBytes(std::string_view(buffer.data(), static_cast<size_t>(got)), table);
  return true;
}

std::string SchemeFileReader::DecodeText(std::string_view bytes) {
  size_t start = 0;
  bool wide = false;
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
    wide = true;
    start = 2;
  } else if (bytes.size() % 2 == 0) {
    wide = true;
    // Without a byte-order mark, a single nonzero odd byte is enough to make the bytes 8-bit text.
    for (size_t i = 1; i < bytes.size() && wide; i += 2) wide = bytes[i] == 0;
  }
  if (!wide) return std::string(bytes);
  std::string text;
  text.reserve((bytes.size() - start) / 2);
  for (size_t i = start; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i]);
  return text;
}

bool SchemeFileReader::ParseLine(std::string_view line, std::string& key, RgbColor& color) {
  size_t comment = line.find(';');
  // The comment goes first, so an "=" inside it cannot turn a comment line into an entry.
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  std::string_view value = line.substr(equals + 1);
  // The triple must be tried first: as hex, "1,2,3" would be accepted as 1.
  if (!ReadTriple(value, color) && !ReadHex(value, color)) return false;
  key = std::string(Trim(line.substr(0, equals)));
  return true;
}

void SchemeFileReader::ParseBytes(std::string_view bytes, SchemeEntries& table) {
  std::string text = DecodeText(bytes);
  std::string line;
  auto finishLine = [&] {
    std::string key;
    RgbColor color;
    if (ParseLine(line, key, color)) table[key] = color;
    line.clear();
  };
  for (char c : text) {
    if (c == '\n') finishLine();
    else if (c != '\r') line.push_back(c);
  }
  // A last line without a newline still counts.
  if (!line.empty()) finishLine();
}

}  // namespace kestra
