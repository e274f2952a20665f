/*
 * Parses typed or stored numbers, checks them against a range and words the refusal. ReadValue
 * goes through ReadWholeNumber first, then the range, and writes its output only when both pass,
 * so a caller's old value survives bad input.
 */
#include "core/ValueRange.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/Numbers.h"

namespace kestra {

namespace {

// At most one decimal, none when it is 0: "-90", "4000000", "-457.2".
std::string NumberText(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string shown = text;
  if (shown.ends_with(".0")) shown.resize(shown.size() - 2);
  // A small negative such as -0.04 prints as "-0.0" and is cut to "-0", so the sign is dropped
  // here.
  return shown == "-0" ? "0" : shown;
}

}  // namespace

std::string RangeText(std::string_view name, const ValueRange& range) {
  return std::string(name) + " must be from " + NumberText(range.low) + " to " + NumberText(range.high) + " " +
         range.unit + ".";
}

bool ReadWholeNumber(std::string_view text, double& value) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars takes a '-' but no second sign, and reads "nan" and "inf", refused below.
  if (text.empty() || text.front() == '+') return false;
  double parsed = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Parsing stops at the first character that does not fit, so "12O" leaves `end` at the "O" and
  // is refused.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

std::string ReadValue(std::string_view name, std::string_view text, const ValueRange& range, double& value) {
  double parsed = 0.0;
  if (!ReadWholeNumber(text, parsed)) return "Invalid " + std::string(name) + " '" + Excerpt(text) + "'.";
  if (!range.Contains(parsed)) return RangeText(name, range);
  value = parsed;
  return {};
}

std::string ReadValue(std::string_view name, std::string_view text, const ValueRange& range, int& value) {
  double parsed = 0.0;
  std::string error = ReadValue(name, text, range, parsed);
  // Rounding follows the range check, so 4000000.4 is refused against a limit of 4000000 although
  // it would round to it.
  if (error.empty()) value = RoundHalfAway(parsed);
  return error;
}

std::string Excerpt(std::string_view text, size_t maxChars) {
  std::string shown;
  for (char c : text.substr(0, maxChars)) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (text.size() > maxChars) shown += "...";
  return shown;
}

std::string CheckRange(std::string_view name, double value, const ValueRange& range) {
  return range.Contains(value) ? std::string() : RangeText(name, range);
}

}  // namespace kestra
