/*
 * Holds rounding and angle helpers and a tolerant number reader. Both parsers first pass the text
 * through `NumberStart`, then let `from_chars` read the leading number, which does not depend on
 * the locale. The `Try` forms tell a missing number from a zero; the plain forms turn it into 0.
 */
#include "core/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace kestra {

// Unlike `fmod`, this gives a result with the sign of `m`: -90 modulo 360 is -90 + 360 = 270.
double PositiveModulo(double a, double m) { return a - std::floor(a / m) * m; }

int RoundHalfAway(double x) {
  return static_cast<int>(x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5));
}

int RoundHalfAway(float x) {
  return static_cast<int>(x >= 0 ? std::trunc(x + 0.5f) : std::trunc(x - 0.5f));
}

// Both angles are rounded first, then the difference is brought to the short way round: 350 to 10
// gives -340 and so 20, while 10 to 350 gives 340 and so -20. Exactly opposite angles keep their
// sign: 0 to 180 gives 180, and 180 to 0 gives -180.
int AngleDifference(double a, double b) {
  int ra = RoundHalfAway(a) % 360;
  int rb = RoundHalfAway(b) % 360;
  int d = rb - ra;
  if (ra <= rb && d > 180) return d - 360;
  if (ra > rb && ra - rb >= 181) return d + 360;
  return d;
}

double IntegerPart(double x) { return std::trunc(x); }

double FractionPart(double x) { return x - std::trunc(x); }

double NmeaToRadians(double v) {
  // 4807.038 becomes 48.07038; the fraction times 100 / 60 is 0.1173, so 48.1173 degrees. Both
  // parts truncate toward zero and keep the sign, so southern and western values work too.
  double u = v * 0.01;
  return (FractionPart(u) * 100 / 60 + IntegerPart(u)) * 0.017453292519943295;
}

namespace {

bool IsScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Skips what scanf skips before a number and an explicit '+', which from_chars refuses.
std::string_view NumberStart(std::string_view text, bool& negativeAfterPlus) {
  size_t i = 0;
  while (i < text.size() && IsScanSpace(text[i])) ++i;
  negativeAfterPlus = false;
  if (i < text.size() && text[i] == '+') {
    ++i;
    // "+-1" is no number for scanf either.
    if (i < text.size() && text[i] == '-') negativeAfterPlus = true;
  }
  return text.substr(i);
}

}  // namespace

bool TryParseDouble(std::string_view text, double& value) {
  bool bad = false;
  std::string_view s = NumberStart(text, bad);
  if (bad || s.empty()) return false;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Rare: let strtod give what scanf gives (+-HUGE_VAL, or a tiny value for underflow).
    std::string copy(s.data(), end);
    value = std::strtod(copy.c_str(), nullptr);
    return true;
  }
  return error == std::errc();
}

double ParseDouble(std::string_view text) {
  double value = 0.0;
  return TryParseDouble(text, value) ? value : 0.0;
}

bool TryParseInt(std::string_view text, int& value) {
  bool bad = false;
  std::string_view s = NumberStart(text, bad);
  if (bad || s.empty()) return false;
  // Reading into a wider type lets a number just outside `int` be seen and clamped.
  long long wide = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), wide);
  if (error == std::errc::result_out_of_range ||
      (error == std::errc() && (wide > std::numeric_limits<int>::max() ||
                                wide < std::numeric_limits<int>::min()))) {
    // Too large a number saturates and still counts as read: "3000000000" gives 2147483647. Blanks
    // and '+' are already gone, so the first character tells the sign.
    value = s.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return true;
  }
  if (error != std::errc()) return false;
  value = static_cast<int>(wide);
  return true;
}

int ParseInt(std::string_view text) {
  int value = 0;
  return TryParseInt(text, value) ? value : 0;
}

}  // namespace kestra
