/*
 * Edits private copies of the alarms; the live set is written only in Accept, so leaving the
 * dialog any other way changes nothing. slot_ names the copy the controls belong to. Store is the
 * one way into that copy, and SelectSlot and Accept both call it first and stop on its error. Show
 * and ParseSeconds are the two directions of the time field, seconds to text and text to seconds.
 */
#include "display/alarms/AlarmEditor.h"

#include <cmath>
#include <cstdio>

#include "core/StringTable.h"

namespace kestra {

AlarmEditor::AlarmEditor(const AlarmSet& alarms) {
  for (int i = 0; i < AlarmSet::kSlots; ++i) copies_[i] = alarms.Slot(i);
}

std::optional<double> AlarmEditor::ParseSeconds(const std::string& text) {
  int minutes = 0, seconds = 0;
  if ((std::sscanf(text.c_str(), "%d:%d", &minutes, &seconds) == 2 ||
       std::sscanf(text.c_str(), "%d;%d", &minutes, &seconds) == 2)) {
    // Whole seconds stay exact: 7:20 is 440 s, not 439.99...
    double total = static_cast<double>(minutes) * 60 + seconds;
    if (total >= 0) return total;
  }
  // A text without two numbers ends up here, so 1.5 gives 90 s.
  float single = 0;
  // %f also accepts inf and nan. A nan would pass both range tests in Store, because each
  // comparison with it is false.
  if (std::sscanf(text.c_str(), "%f", &single) == 1 && std::isfinite(single)) return double{single} * 60;
  return std::nullopt;
}

AlarmEditor::Fields AlarmEditor::Show(int i) const {
  Fields fields;
  const std::optional<Alarm>& alarm = copies_[i];
  if (!alarm) return fields;
  fields.enabled = alarm->enabled != 0;
  fields.repeat = alarm->repeat != 0;
  fields.message = alarm->message.empty() ? Alarm::kDefaultMessage : alarm->message;
  // The seconds are not padded: 425 becomes 7:5, which ParseSeconds reads back as 7 * 60 + 5 =
  // 425.
  if (alarm->duration != 0) fields.time = std::to_string(alarm->duration / 60) + ":" + std::to_string(alarm->duration % 60);
  return fields;
}

std::string AlarmEditor::Store(const Fields& fields) {
  std::optional<Alarm>& copy = copies_[slot_];
  std::optional<double> seconds = ParseSeconds(fields.time);
  // A text that does not parse is not counted as no time, so a typing mistake reaches the error
  // below instead of being dropped.
  bool noTime = fields.time.empty() || (seconds && *seconds < 0);
  bool plainMessage = fields.message.empty() || fields.message == Alarm::kDefaultMessage;
  if (!fields.enabled && !fields.repeat && plainMessage && noTime) {
    // An empty slot stays empty here, so merely passing through it with the radio buttons creates
    // no alarm.
    if (copy) {
      copy->enabled = 0;
      copy->repeat = fields.repeat;
      copy->duration = 0;
    }
    return {};
  }
  // A countdown the tick cannot time is refused like any other impossible time.
  if (!seconds || *seconds <= 0 || *seconds > Alarm::kMaxDurationSeconds) return LoadString(strings::kInvalidTime);
  if (fields.message.empty()) return LoadString(strings::kSpecifyMessage);
  // The copy is first touched after both checks, so refused controls leave it as it was.
  if (!copy) copy = Alarm{};
  copy->enabled = fields.enabled;
  copy->repeat = fields.repeat;
  copy->message = fields.message;
  copy->duration = static_cast<int>(std::trunc(*seconds));
  return {};
}

std::string AlarmEditor::SelectSlot(int i, const Fields& fields, Fields& shown) {
  // slot_ must still name the slot being left, since Store writes there.
  if (std::string error = Store(fields); !error.empty()) return error;
  slot_ = i;
  shown = Show(i);
  return {};
}

std::string AlarmEditor::Accept(const Fields& fields, AlarmSet& alarms, Tick now) {
  if (std::string error = Store(fields); !error.empty()) return error;
  for (int i = 0; i < AlarmSet::kSlots; ++i) {
    std::optional<Alarm>& old = alarms.Slot(i);
    const std::optional<Alarm>& copy = copies_[i];
    // An unchanged alarm is neither stopped nor restarted, so pressing OK does not disturb its
    // countdown.
    if (!copy || (old && old->SameSetting(*copy))) continue;
    old = *copy;
    // The copy was taken when the dialog opened and may still carry a run from then.
    old->Stop();
    if (i > 0 && old->enabled) old->Start(now);
  }
  return {};
}

}  // namespace kestra
