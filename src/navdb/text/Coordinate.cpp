/*
 * Parses coordinate text strictly, so that a typing error gives a message instead of a wrong
 * position. ReadCoordinateDegrees strips blanks and the sign and reads decimal or colon form;
 * ReadCoordinate adds the range check and the conversion to radians.
 */
#include "navdb/text/Coordinate.h"

#include <charconv>
#include <cmath>

#include "core/Geodesy.h"

namespace kestra {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whole degrees or minutes: digits only.
bool ReadDigits(std::string_view text, double& value) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  long long parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Digits alone can still be too many for a long long; that overflow is refused here.
  if (error != std::errc()) return false;
  value = static_cast<double>(parsed);
  return true;
}

// An unsigned decimal number: digits with at most one point, no exponent.
bool ReadDecimal(std::string_view text, double& value) {
  // from_chars would itself accept "-5", "inf" or "nan", so the first character is checked
  // beforehand.
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Minutes and seconds: below 60.
bool IsSexagesimal(double value) { return value >= 0.0 && value < 60.0; }

}  // namespace

std::optional<double> ReadCoordinateDegrees(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // The sign is kept apart from the number because "-0:30" has whole degrees of 0, which would
  // lose it.
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const size_t first = text.find(':');
  double degrees = 0.0;
  if (first == std::string_view::npos) {
    // Decimal degrees, which the files also write with an exponent now and then.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), degrees);
    // The sign is already gone, so a second one, as in "--5", is refused by the first-character
    // test; the end test refuses "40.5N".
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.') || error != std::errc() ||
        end != text.data() + text.size() || !std::isfinite(degrees))
      return std::nullopt;
    return negative ? -degrees : degrees;
  }
  const size_t second = text.find(':', first + 1);
  double minutes = 0.0;
  double seconds = 0.0;
  if (!ReadDigits(text.substr(0, first), degrees)) return std::nullopt;
  if (second == std::string_view::npos) {
    if (!ReadDecimal(text.substr(first + 1), minutes)) return std::nullopt;
  } else if (!ReadDigits(text.substr(first + 1, second - first - 1), minutes) ||
             !ReadDecimal(text.substr(second + 1), seconds) || !IsSexagesimal(seconds)) {
    return std::nullopt;
  }
  if (!IsSexagesimal(minutes)) return std::nullopt;
  // "-40:30:36" gives 40 + 0.5 + 0.01 = 40.51, and the sign applied last makes it -40.51.
  const double value = degrees + minutes / 60.0 + seconds / 3600.0;
  return negative ? -value : value;
}

std::string ReadCoordinate(std::string_view name, std::string_view text, const ValueRange& range, double& radians) {
  std::optional<double> degrees = ReadCoordinateDegrees(text);
  if (!degrees) return "Invalid " + std::string(name) + " '" + Excerpt(text) + "'.";
  // The range is in degrees, so it is checked before the conversion; on failure `radians` keeps
  // its old value.
  if (!range.Contains(*degrees)) return RangeText(name, range);
  radians = *degrees * kRadPerDeg;
  return {};
}

}  // namespace kestra
