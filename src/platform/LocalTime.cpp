/*
 * Wraps localtime_r, which fills the caller's own structure rather than a shared static one.
 */
#include "platform/LocalTime.h"

namespace kestra {

std::tm LocalTime(std::time_t t) {
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::tm LocalTimeNow() { return LocalTime(std::time(nullptr)); }

}  // namespace kestra
