/*
 * Holds the alarms and works out, from a tick and a paint count given by the caller, what the page
 * shows and what a key or click does. Slot 0 has its own pair, Alarm0Text and ClickAlarm0, and the
 * loops over the timed alarms begin at 1 to leave it out. When several warnings compete, the
 * lowest slot wins and the gear warning comes last.
 */
#include "display/alarms/AlarmSet.h"

#include <cstdio>

#include "core/StringTable.h"

namespace kestra {
namespace {

std::string TwoNumbers(const char* format, int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, format, seconds / 60, seconds % 60);
  return text;
}

}  // namespace

void AlarmSet::Load(SettingsStore& settings) {
  for (int i = 0; i < kSlots; ++i) {
    slots_[i] = Alarm::Parse(settings.GetString("Alarms", std::to_string(i), ""));
  }
}

void AlarmSet::Save(SettingsStore& settings) const {
  for (int i = 0; i < kSlots; ++i) {
    // Writing the empty slots too replaces any older text under their keys, which Load would
    // otherwise bring back.
    settings.SetString("Alarms", std::to_string(i), slots_[i] ? slots_[i]->Format() : std::string(), true);
  }
  settings.Save();
}

void AlarmSet::StartTimedAlarms(Tick now) {
  for (int i = 1; i < kSlots; ++i) {
    if (slots_[i] && slots_[i]->enabled) slots_[i]->Start(now);
  }
}

bool AlarmSet::StartTimedAlarmsOnce(Tick now) {
  if (timedStarted_) return false;
  // Set even when no alarm is enabled, so one enabled later in the dialog is started by
  // AlarmEditor::Accept and not by a paint.
  timedStarted_ = true;
  StartTimedAlarms(now);
  return true;
}

bool AlarmSet::AcknowledgeAlarm(Tick now, GearWarning& gear) {
  for (int i = 1; i < kSlots; ++i) {
    std::optional<Alarm>& alarm = slots_[i];
    if (alarm && alarm->Running() && alarm->IsDue(now)) {
      alarm->Stop();
      if (alarm->enabled && alarm->repeat) alarm->Start(now);
      // One input acknowledges one alarm; a second due alarm needs another key or click.
      return true;
    }
  }
  return gear.Acknowledge();
}

const Alarm* AlarmSet::DueWarning(Tick now) const {
  for (int i = 1; i < kSlots; ++i) {
    if (slots_[i] && slots_[i]->enabled && slots_[i]->IsDue(now)) return &*slots_[i];
  }
  return nullptr;
}

std::string AlarmSet::WarningText(Tick now, int paintCount, const GearWarning& gear) const {
  // Every second paint lets the normal page through, which makes the blink.
  if (paintCount % 2 == 0) return {};
  if (const Alarm* due = DueWarning(now)) return due->message;
  return gear.Warning() ? LoadString(strings::kGearDown) : std::string();
}

std::string AlarmSet::Alarm0Text(Tick now, int paintCount) const {
  const std::optional<Alarm>& alarm = slots_[0];
  if (!alarm || !alarm->enabled) return {};
  // The separator tells the states apart: 440 s reads 07:20 while idle and 07.20 while counting
  // down.
  if (!alarm->Running()) return TwoNumbers("%02d:%02d", alarm->duration);
  if (!alarm->IsDue(now)) return TwoNumbers("%02d.%02d", alarm->Remaining(now));
  // The message shows on even paints, the opposite of WarningText, so it falls on those where the
  // normal page is drawn.
  return paintCount % 2 == 0 ? alarm->message : std::string();
}

bool AlarmSet::ClickAlarm0(Tick now) {
  std::optional<Alarm>& alarm = slots_[0];
  if (!alarm || !alarm->enabled) return false;
  if (alarm->Running()) alarm->Stop();
  else alarm->Start(now);
  return true;
}

}  // namespace kestra
