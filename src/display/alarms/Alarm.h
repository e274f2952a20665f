#pragma once
#include <optional>
#include <string>

#include "platform/Clock.h"

namespace kestra {

// One user alarm: a countdown of `duration` seconds with a message, optionally repeating.
// Stored as "enabled|repeat|duration|message|".
struct Alarm {
  static constexpr const char* kDefaultMessage = "Time's Up!";
  // Longest countdown: half the range of the 32-bit millisecond tick, so "due" stays
  // unambiguous across a wrap of the tick.
  static constexpr int kMaxDurationSeconds = 2147483;

  int enabled = 0;
  int repeat = 0;
  int duration = 0;  // seconds
  std::string message = kDefaultMessage;
  Tick dueTick = 0;  // 0 = not running

  // nullopt for a text that does not give four fields.
  static std::optional<Alarm> Parse(const std::string& text);
  std::string Format() const;

  void Start(Tick now);
  void Stop() { dueTick = 0; }
  bool Running() const { return dueTick != 0; }
  bool IsDue(Tick now) const;
  // Whole seconds left, rounded; 0 once due.
  int Remaining(Tick now) const;
  // The same alarm as far as the pilot set it up (running state aside).
  bool SameSetting(const Alarm& other) const;
};

}  // namespace kestra
