#pragma once
#include <array>
#include <optional>
#include <string>

#include "display/alarms/AlarmSet.h"

namespace kestra {

// The logic of the alarm dialog: it edits copies of the three alarms, one slot at a time,
// and on OK puts back only what changed.
class AlarmEditor {
 public:
  // What the dialog's controls hold for the slot being edited.
  struct Fields {
    bool enabled = false;
    bool repeat = false;
    std::string message = Alarm::kDefaultMessage;
    std::string time;
    friend bool operator==(const Fields&, const Fields&) = default;
  };

  explicit AlarmEditor(const AlarmSet& alarms);

  int Slot() const { return slot_; }
  // The controls for slot `i` of the copies.
  Fields Show(int i) const;
  // Stores the controls into the slot being edited; the error text to show (string 61214
  // or 61215) when they cannot be stored, and the slot stays chosen.
  std::string Store(const Fields& fields);
  // A radio button: stores the slot being left, then `shown` gets the new slot's controls.
  std::string SelectSlot(int i, const Fields& fields, Fields& shown);
  // OK: stores the slot being edited, then every alarm that changed replaces the old one;
  // a replaced, enabled alarm 1 or 2 starts at once, other replaced ones are not running.
  std::string Accept(const Fields& fields, AlarmSet& alarms, Tick now);

  // Seconds of a time typed as "m:s", "m;s" or a single number of minutes; nullopt when the
  // text is none of these.
  static std::optional<double> ParseSeconds(const std::string& text);

 private:
  std::array<std::optional<Alarm>, AlarmSet::kSlots> copies_;
  int slot_ = 0;
};

}  // namespace kestra
