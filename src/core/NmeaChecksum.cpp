/*
 * Builds and checks NMEA sentences around a single exclusive-or sum, which the writer and the
 * checker share.
 */
#include "core/NmeaChecksum.h"

namespace kestra {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

uint8_t NmeaChecksum(std::string_view body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  return sum;
}

std::string NmeaSentence(std::string_view body) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint8_t sum = NmeaChecksum(body);
  std::string sentence;
  sentence.reserve(body.size() + 4);
  sentence.push_back('$');
  sentence.append(body);
  sentence.push_back('*');
  sentence.push_back(kDigits[sum >> 4]);
  sentence.push_back(kDigits[sum & 0x0F]);
  return sentence;
}

bool HasGoodNmeaChecksum(std::string_view s) {
  // The shortest accepted form is "$*hh" with an empty body; testing the length first keeps the
  // indexes from the end in range.
  if (s.size() < 4 || (s[0] != '$' && s[0] != '!') || s[s.size() - 3] != '*') return false;
  const int high = HexValue(s[s.size() - 2]), low = HexValue(s[s.size() - 1]);
  // A character that is no hexadecimal digit gives -1 and fails. For "$A*41" the body is "A",
  // whose sum 0x41 equals 4 * 16 + 1.
  return high >= 0 && low >= 0 && NmeaChecksum(s.substr(1, s.size() - 4)) == high * 16 + low;
}

}  // namespace kestra
