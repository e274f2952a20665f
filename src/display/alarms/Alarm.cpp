/*
 * Reads and writes an alarm's stored text and runs its countdown. Start fixes the tick at which it
 * ends; IsDue and Remaining only compare against that, so the caller must poll them and restart or
 * stop the alarm.
 */
#include "display/alarms/Alarm.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kestra {

std::optional<Alarm> Alarm::Parse(const std::string& text) {
  Alarm alarm;
  int enabled = 0, repeat = 0, duration = 0;
  int used = 0;
  // %n is not counted in the result, so `used` still being 0 reveals a missing third '|'. For
  // "1|0|60|Tea|" it is 7, where the message starts.
  if (std::sscanf(text.c_str(), "%d|%d|%d|%n", &enabled, &repeat, &duration, &used) < 3 || used == 0) {
    return std::nullopt;
  }
  std::string rest = text.substr(static_cast<size_t>(used));
  std::string message = rest.substr(0, rest.find('|'));
  if (message.empty()) return std::nullopt;
  alarm.enabled = enabled;
  alarm.repeat = repeat;
  alarm.duration = duration;
  alarm.message = message;
  return alarm;
}

std::string Alarm::Format() const {
  return std::to_string(enabled) + "|" + std::to_string(repeat) + "|" + std::to_string(duration) + "|" +
         message + "|";
}

void Alarm::Start(Tick now) {
  int seconds = duration < 0 ? 0 : (duration > kMaxDurationSeconds ? kMaxDurationSeconds : duration);
  dueTick = now + static_cast<Tick>(seconds) * 1000u;
  if (dueTick == 0) dueTick = 1;  // 0 means "not running"
}

bool Alarm::IsDue(Tick now) const {
  // Compared as a signed distance, so a countdown that spans a wrap of the tick still ends.
  return dueTick != 0 && static_cast<int32_t>(now - dueTick) >= 0;
}

int Alarm::Remaining(Tick now) const {
  if (dueTick == 0) return 0;
  int32_t left = static_cast<int32_t>(dueTick - now);
  if (left <= 0) return 0;
  // With 400 ms left this already gives 0 while IsDue is still false.
  return static_cast<int>(std::lround(left / 1000.0));
}

bool Alarm::SameSetting(const Alarm& other) const {
  return enabled == other.enabled && repeat == other.repeat && duration == other.duration &&
         message == other.message;
}

}  // namespace kestra
