#pragma once
#include <array>
#include <optional>
#include <string>

#include "core/SettingsStore.h"
#include "display/alarms/Alarm.h"
#include "display/alarms/GearWarning.h"

namespace kestra {

// The three user alarms of section "Alarms" (keys "0", "1", "2"). Alarm 0 is the countdown in
// the corner box, started and stopped by a click; alarms 1 and 2 start with the first page
// drawn and blink over the page when due until a key or click acknowledges them.
class AlarmSet {
 public:
  static constexpr int kSlots = 3;

  void Load(SettingsStore& settings);
  // Writes every slot, an empty text for an empty one.
  void Save(SettingsStore& settings) const;

  std::optional<Alarm>& Slot(int i) { return slots_[i]; }
  const std::optional<Alarm>& Slot(int i) const { return slots_[i]; }

  // Starts alarms 1 and 2 if enabled.
  void StartTimedAlarms(Tick now);
  // The same, but only the first time in a run: called by every paint of a normal page
  // (receiver found or simulator on). True on the call that started them.
  bool StartTimedAlarmsOnce(Tick now);
  // A key or click: stops the first due alarm 1 or 2 (restarting it when it repeats), else
  // clears the gear warning. True when something was acknowledged, so the input ends there.
  bool AcknowledgeAlarm(Tick now, GearWarning& gear);
  // The message that blinks over the page: the first enabled and due alarm 1 or 2; null
  // when none.
  const Alarm* DueWarning(Tick now) const;

  // The text that replaces the page on odd paints: a due alarm 1 or 2, else the gear warning
  // ("Gear Down!"); empty when the normal page is drawn.
  std::string WarningText(Tick now, int paintCount, const GearWarning& gear) const;

  // The text of alarm 0's box ("" without an enabled alarm 0, or on the dark half of a due
  // alarm's blink).
  std::string Alarm0Text(Tick now, int paintCount) const;
  // A click on alarm 0's box: starts or stops it. False when there is no enabled alarm 0.
  bool ClickAlarm0(Tick now);

 private:
  std::array<std::optional<Alarm>, kSlots> slots_;
  bool timedStarted_ = false;
};

}  // namespace kestra
