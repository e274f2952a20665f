#pragma once
#include <ctime>
#include <string>

namespace kestra {

// The arrival clock time "%02d:%02d" for a local time and an ETE, the minute rounded up;
// "99:99" from a day on; empty for no ETE (-1).
std::string FormatEta(const std::tm& nowLocal, int eteSeconds);

}  // namespace kestra
