#pragma once
#include <cstdint>
#include <ctime>
#include <string>

namespace kestra {

// A data date given as YYYYMMDD; false for anything else.
inline bool ValidDate(const std::string& text, uint32_t& date) {
  if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  date = static_cast<uint32_t>(std::stoul(text));
  uint32_t month = date / 100 % 100, day = date % 100;
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Today's local date as YYYYMMDD: the default data date, so a fresh file is current.
inline uint32_t Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

}  // namespace kestra
