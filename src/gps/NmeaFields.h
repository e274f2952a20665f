#pragma once
#include <string_view>

namespace kestra {

// A checked sentence cut at its commas: field 0 is the identifier, the checksum is cut off the
// last field. At most kMaxFields are kept; a field past the last one reads as empty.
struct NmeaFields {
  static constexpr int kMaxFields = 25;

  explicit NmeaFields(std::string_view sentence);
  std::string_view operator[](int i) const { return i >= 0 && i < count ? field[i] : std::string_view(); }

  std::string_view field[kMaxFields];
  int count = 0;
};

// What a number field holds. An empty field says "not given"; a field that is not the number
// the sentence promises (a letter in it, a sign where none belongs, a value out of its range)
// makes the whole sentence invalid.
enum class NmeaValue { kEmpty, kValid, kInvalid };

// A time field "hhmmss" with its fraction as it compares with another ("123520.00" and
// "123520" are the same second); empty when the field is no time.
std::string_view ComparableTime(std::string_view field);

// A plain decimal number: digits with at most one point, optionally a leading minus when
// `signedAllowed`; no exponent, no blanks, no "inf" or "nan". Valid only within [low, high].
NmeaValue ReadDecimal(std::string_view field, double low, double high, double& out, bool signedAllowed = false);
// Digits only, within [low, high].
NmeaValue ReadInteger(std::string_view field, int low, int high, int& out);

// A latitude "ddmm.mmm" or longitude "dddmm.mmm" with its hemisphere letter, in degrees (south
// and west negative). Minutes below 60, at most 90 or 180 degrees, the letter N/S or E/W.
// Both fields empty: kEmpty; either one without the other: kInvalid.
NmeaValue ReadLatitude(std::string_view value, std::string_view hemisphere, double& degrees);
NmeaValue ReadLongitude(std::string_view value, std::string_view hemisphere, double& degrees);

}  // namespace kestra
