/*
 * Checks and reads one attitude sentence. The frame and checksum are verified before any field is
 * looked at, then the body is split into three fields and each is converted within its own range.
 * Any failure gives nullopt, so a caller never gets a partly filled attitude.
 */
#include "AttitudeSentence.h"

#include <charconv>
#include <cmath>

namespace vanta {

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Number(std::string_view field, double lowest, double highest, double& out) {
  if (field.empty()) return false;
  // from_chars does not accept a leading plus sign.
  if (field.front() == '+') field.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be used up, so "12x" fails. from_chars also reads "nan", which would pass
  // both range comparisons below.
  if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) return false;
  if (value < lowest || value > highest) return false;
  out = value;
  return true;
}

}  // namespace

std::optional<Attitude> ParseAttitudeSentence(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  constexpr std::string_view kHead = "$RPY,";
  if (s.substr(0, kHead.size()) != kHead) return std::nullopt;
  size_t star = s.rfind('*');
  // Exactly two characters must follow the star, which also keeps the two reads below inside the
  // text.
  if (star == std::string_view::npos || star + 3 != s.size()) return std::nullopt;
  int high = Hex(s[star + 1]), low = Hex(s[star + 2]);
  if (high < 0 || low < 0) return std::nullopt;
  unsigned sum = 0;
  for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(s[i]);
  if (sum != static_cast<unsigned>(high * 16 + low)) return std::nullopt;

  std::string_view body = s.substr(kHead.size(), star - kHead.size());
  std::string_view fields[3];
  for (int i = 0; i < 3; ++i) {
    size_t comma = body.find(',');
    // The first two fields must end in a comma and the third must not: "1,2" fails at the second
    // field, "1,2,3,4" at the third.
    if ((comma == std::string_view::npos) != (i == 2)) return std::nullopt;  // exactly three
    fields[i] = body.substr(0, comma);
    body = comma == std::string_view::npos ? std::string_view() : body.substr(comma + 1);
  }
  Attitude a;
  if (!Number(fields[0], -180, 180, a.roll) || !Number(fields[1], -90, 90, a.pitch) ||
      !Number(fields[2], 0, 360, a.yaw))
    return std::nullopt;
  // Number() accepts 360 itself; it is the same heading as 0.
  if (a.yaw >= 360) a.yaw = 0;
  return a;
}

}  // namespace vanta
