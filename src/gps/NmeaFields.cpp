/*
 * Cuts a sentence into views at its commas and turns single fields into checked numbers. The views
 * point into the caller's text, so that text must outlive them. The number readers sort a field
 * into empty, valid or invalid and write their output only when it is valid, so a caller's old
 * value survives a bad field. Latitude and longitude share one angle reader and differ in limit
 * and hemisphere letters.
 */
#include "gps/NmeaFields.h"

#include <charconv>
#include <cmath>

namespace kestra {

NmeaFields::NmeaFields(std::string_view sentence) {
  size_t start = 0;
  for (size_t i = 0; i < sentence.size() && count < kMaxFields; ++i) {
    if (sentence[i] != ',') continue;
    field[count++] = sentence.substr(start, i - start);
    start = i + 1;
  }
  // The text after the last comma has no comma to end it, so it is added here; a sentence without
  // commas becomes field 0 alone. Once the loop has filled all 25 fields, the rest is dropped.
  if (count < kMaxFields) field[count++] = sentence.substr(start);
  std::string_view& last = field[count - 1];
  // Without a '*' find gives npos, which the min turns into the full length.
  last = last.substr(0, std::min(last.find('*'), last.size()));
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one point and at least one digit.
bool PlainDecimal(std::string_view text) {
  bool digit = false, point = false;
  for (char c : text) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

double ToDouble(std::string_view text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// "ddmm.mmm": the two digits before the point are whole minutes, the ones before them degrees
// (at most two for a latitude, three for a longitude; fewer where a receiver drops the
// leading zeros).
NmeaValue ReadAngle(std::string_view value, std::string_view hemisphere, int maxDegrees, char positive,
                     char negative, double& out) {
  if (value.empty() && hemisphere.empty()) return NmeaValue::kEmpty;
  if (value.empty() || hemisphere.size() != 1 || (hemisphere[0] != positive && hemisphere[0] != negative) ||
      !PlainDecimal(value))
    return NmeaValue::kInvalid;
  const size_t point = std::min(value.find('.'), value.size());
  const int maxDegreeDigits = maxDegrees >= 100 ? 3 : 2;
  // At least one degree digit must precede the two minute digits: the point sits at 3 to 4 for a
  // latitude, 3 to 5 for a longitude.
  if (point < 3 || point > static_cast<size_t>(2 + maxDegreeDigits)) return NmeaValue::kInvalid;
  // "4807.038" has its point at 4: degrees 48, minutes 07.038, together 48.1173.
  const double degrees = ToDouble(value.substr(0, point - 2));
  const double minutes = ToDouble(value.substr(point - 2));
  if (!(minutes < 60.0)) return NmeaValue::kInvalid;
  const double total = degrees + minutes / 60.0;
  if (!(total <= maxDegrees)) return NmeaValue::kInvalid;
  out = hemisphere[0] == negative ? -total : total;
  return NmeaValue::kValid;
}

}  // namespace

std::string_view ComparableTime(std::string_view time) {
  if (time.size() < 6) return {};
  for (size_t i = 0; i < 6; ++i)
    if (!IsDigit(time[i])) return {};
  if (time.find('.') != std::string_view::npos) {
    // Zeros are cut only when there is a point: "123520.50" becomes "123520.5", while "100000"
    // stays whole.
    time = time.substr(0, time.find_last_not_of('0') + 1);
    if (time.back() == '.') time.remove_suffix(1);
  }
  return time;
}

NmeaValue ReadDecimal(std::string_view field, double low, double high, double& out, bool signedAllowed) {
  if (field.empty()) return NmeaValue::kEmpty;
  const bool negative = signedAllowed && field[0] == '-';
  std::string_view digits = negative ? field.substr(1) : field;
  // A lone "-" leaves no digits and fails here, as does a minus when `signedAllowed` is false.
  if (!PlainDecimal(digits)) return NmeaValue::kInvalid;
  const double value = negative ? -ToDouble(digits) : ToDouble(digits);
  if (!(value >= low && value <= high)) return NmeaValue::kInvalid;
  out = value;
  return NmeaValue::kValid;
}

NmeaValue ReadInteger(std::string_view field, int low, int high, int& out) {
  if (field.empty()) return NmeaValue::kEmpty;
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
  // overflow.
  if (field.size() > 9) return NmeaValue::kInvalid;
  int value = 0;
  for (char c : field) {
    if (!IsDigit(c)) return NmeaValue::kInvalid;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return NmeaValue::kInvalid;
  out = value;
  return NmeaValue::kValid;
}

NmeaValue ReadLatitude(std::string_view value, std::string_view hemisphere, double& degrees) {
  return ReadAngle(value, hemisphere, 90, 'N', 'S', degrees);
}

NmeaValue ReadLongitude(std::string_view value, std::string_view hemisphere, double& degrees) {
  return ReadAngle(value, hemisphere, 180, 'E', 'W', degrees);
}

}  // namespace kestra
