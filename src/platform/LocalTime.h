#pragma once
#include <ctime>

namespace kestra {

// The broken-down local time of `t` (thread-safe).
std::tm LocalTime(std::time_t t);
// The broken-down local time now.
std::tm LocalTimeNow();

}  // namespace kestra
