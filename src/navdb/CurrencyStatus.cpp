/*
 * Rates a database's issue date against a given day by validating the date, turning both into day
 * counts and comparing them.
 */
#include "navdb/CurrencyStatus.h"

namespace kestra {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // January and February count towards the previous year, which puts the leap day at the end of
  // the year.
  y -= m <= 2;
  long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

bool ValidDate(long y, unsigned m, unsigned d) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

uint8_t DatabaseStatus(uint32_t dataDate, const std::tm& today) {
  // Splits a decimal yyyymmdd: 20261203 gives 2026, 12 and 3. Zero fails validation and yields
  // kStatusNoDate.
  long y = dataDate / 10000;
  unsigned m = (dataDate / 100) % 100;
  unsigned d = dataDate % 100;
  if (!ValidDate(y, m, d)) return kStatusNoDate;
  long issued = DaysFromCivil(y, m, d);
  long now = DaysFromCivil(today.tm_year + 1900L, static_cast<unsigned>(today.tm_mon + 1),
                           static_cast<unsigned>(today.tm_mday));
  if (now < issued) return kStatusNotYetEffective;
  // The issue day itself is current; the day kCycleDays later is the first expired one.
  if (now >= issued + kCycleDays) return kStatusExpired;
  return kStatusCurrent;
}

}  // namespace kestra
