#pragma once
#include <cstdio>
#include <string>

namespace kestra::test {

// "$" + body + "*" + its checksum in upper-case hexadecimal.
inline std::string Nmea(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return "$" + body + tail;
}

}  // namespace kestra::test
