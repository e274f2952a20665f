#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestra {

// The "name=value" line text of kestra.ini and of the per-user profile.
//
// Reading: an optional byte pair 0xFF 0xFE is skipped; two-byte little-endian text keeps only
// its low bytes; every byte is reduced to seven bits; lines end at CR, LF or CR LF; a ';'
// starts a comment; blanks around the line, the name and the value are dropped; empty lines
// are skipped; a line without '=' gives an entry with an empty name and the line as value.
std::vector<std::pair<std::string, std::string>> ParseEntryText(std::string_view bytes);

// One "name=value\r\n" line per entry.
std::string FormatEntryText(const std::map<std::string, std::string>& entries);

}  // namespace kestra
