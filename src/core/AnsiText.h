#pragma once
#include <string>
#include <string_view>

namespace kestra {

// The open data sets are UTF-8; the engine keeps Windows-1252 bytes. Characters that code
// page has no byte for become '?'. Text that is not valid UTF-8 is taken as it is (already
// single-byte).
std::string Utf8ToAnsi(std::string_view text);
// The other way, for files other programs read: each Windows-1252 byte as UTF-8 (an
// unassigned byte becomes '?').
std::string AnsiToUtf8(std::string_view text);

}  // namespace kestra
