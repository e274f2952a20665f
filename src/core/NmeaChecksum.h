#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kestra {

// The NMEA 0183 checksum: the exclusive-or of every character between '$' (or '!') and '*'.
uint8_t NmeaChecksum(std::string_view body);
// "$" + body + "*" + the checksum as two capital hexadecimal digits.
std::string NmeaSentence(std::string_view body);
// True when `sentence` is '$' ... '*hh' (either letter case) and hh is its checksum.
bool HasGoodNmeaChecksum(std::string_view sentence);

}  // namespace kestra
