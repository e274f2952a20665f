/*
 * Wraps std::from_chars so that it accepts leading blanks and a '+', which it refuses by itself.
 * NumberText does that skipping for the parsers and for TextNumberEnd, so they agree on where a
 * number begins. The parsers write `value` only when they return true, so a caller's default
 * survives a failure.
 */
#include "navdb/text/TextNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kestra {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips blanks and a '+' (from_chars takes only '-'); empty when nothing number-like follows.
std::string_view NumberText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  text.remove_prefix(i);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this test "+-5" would lose its '+' and be read as -5.
    if (!text.empty() && text.front() == '-') return {};
  }
  return text;
}

}  // namespace

bool TryParseTextDouble(std::string_view text, double& value) {
  std::string_view s = NumberText(text);
  if (s.empty()) return false;
  double parsed = 0.0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  // from_chars itself accepts "inf" and "nan", so its success alone is not enough.
  if (error != std::errc() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool TryParseTextInt(std::string_view text, int& value) {
  std::string_view s = NumberText(text);
  if (s.empty()) return false;
  long long wide = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), wide);
  // On overflow from_chars leaves `wide` as it was, so the sign has to come from the text:
  // "99999999999" gives 2147483647.
  if (error == std::errc::result_out_of_range ||
      (error == std::errc() && (wide > std::numeric_limits<int>::max() ||
                                wide < std::numeric_limits<int>::min()))) {
    // As "%d" does with a value too large: the nearest int, never a wrapped one.
    value = s.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return true;
  }
  if (error != std::errc()) return false;
  value = static_cast<int>(wide);
  return true;
}

size_t TextNumberEnd(std::string_view text, bool integer) {
  std::string_view s = NumberText(text);
  if (s.empty()) return std::string_view::npos;
  // `s` is a view into `text`, so the pointer difference is the count of skipped characters. For "
  // +13W" it is 3, and the two digits bring the result to 5.
  size_t offset = static_cast<size_t>(s.data() - text.data());
  if (integer) {
    long long wide = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), wide);
    // A number too large for the type still has an end, so only text without a number gives npos.
    if (error == std::errc::invalid_argument) return std::string_view::npos;
    return offset + static_cast<size_t>(end - s.data());
  }
  double parsed = 0.0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  if (error == std::errc::invalid_argument) return std::string_view::npos;
  return offset + static_cast<size_t>(end - s.data());
}

}  // namespace kestra
