/*
 * Turns raw file bytes into name and value pairs, and a map of such pairs back into lines. Parsing
 * first reduces the whole input to seven-bit text, then cuts it into lines, strips comments and
 * blanks, and splits at the first '='. Parsed pairs keep the order of the file, duplicates
 * included, while formatted lines follow the map's name order.
 */
#include "platform/EntryText.h"

namespace kestra {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Takes text as two-byte when every second byte is zero: "A\0B\0" qualifies, "AB" does not.
bool LooksTwoByte(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  for (size_t i = 1; i < bytes.size(); i += 2)
    if (bytes[i] != '\0') return false;
  return true;
}

// Undoes the file's encoding: low bytes of two-byte text, every byte cut to seven bits.
std::string SevenBitText(std::string_view bytes) {
  bool bom = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
             static_cast<unsigned char>(bytes[1]) == 0xFE;
  // The mark has to go before the test below, because its 0xFE sits in an odd position and would
  // make two-byte text look like single bytes.
  if (bom) bytes.remove_prefix(2);
  bool twoByte = LooksTwoByte(bytes);
  std::string text;
  text.reserve(twoByte ? bytes.size() / 2 : bytes.size());
  for (size_t i = 0; i < bytes.size(); i += twoByte ? 2 : 1)
    text += static_cast<char>(static_cast<unsigned char>(bytes[i]) & 0x7F);
  return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ParseEntryText(std::string_view bytes) {
  std::vector<std::pair<std::string, std::string>> entries;
  const std::string text = SevenBitText(bytes);
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    // Only one character is dropped, so CR LF leaves an empty line in between, which is skipped
    // below.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // A NUL (from a file padded with zeros) ends the usable text of the line too.
    line = line.substr(0, line.find('\0'));
    // Cut before the '=' is looked for, so "a=b;c=d" gives the value "b", and "a;b=c" is a line
    // without '='.
    line = line.substr(0, line.find(';'));
    line = TrimRight(TrimLeft(line));
    if (line.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      entries.emplace_back(std::string(), std::string(line));
    } else {
      entries.emplace_back(std::string(TrimRight(line.substr(0, eq))),
                           std::string(TrimLeft(line.substr(eq + 1))));
    }
  }
  return entries;
}

std::string FormatEntryText(const std::map<std::string, std::string>& entries) {
  std::string text;
  for (const auto& [name, value] : entries) {
    text += name;
    text += '=';
    text += value;
    text += "\r\n";
  }
  return text;
}

}  // namespace kestra
