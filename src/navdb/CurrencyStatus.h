#pragma once
#include <cstdint>
#include <ctime>

namespace kestra {

// Currency of a binary database file, from its data date (YYYYMMDD) and today's date.
// Aeronautical data is issued in 28-day cycles: a file is current (0) from its data date for
// 28 days. Before that date it is not yet effective (2), afterwards expired (1); a file
// without a valid data date is never current (3). The file's letter plays no part.
inline constexpr uint8_t kStatusCurrent = 0;
inline constexpr uint8_t kStatusExpired = 1;
inline constexpr uint8_t kStatusNotYetEffective = 2;
inline constexpr uint8_t kStatusNoDate = 3;
inline constexpr int kCycleDays = 28;

uint8_t DatabaseStatus(uint32_t dataDate, const std::tm& today);

}  // namespace kestra
