/*
 * Keeps the route in one array and derives the flown order from reversed_, so turning the plan
 * round moves no entry. Insert works from cursorId, and Insert and Remove both move it; changes to
 * the entries or their direction end in the change callback. Choosing an active waypoint needs a
 * record for every entry, then marks entries passed or ahead and suspends automatic sequencing for
 * a while.
 */
#include "nav/FlightPlan.h"

namespace kestra {

namespace {
// Counted in calls of StepAutoSequenceHold.
constexpr int kManualSelectionHold = 15;
constexpr size_t kNone = static_cast<size_t>(-1);
}  // namespace

FlightPlan::FlightPlan(RecordService& resolver, bool autoSequenceOn)
    : autoSequence(autoSequenceOn), resolver_(resolver) {}

PlanEntry* FlightPlan::Find(std::string_view key) {
  for (PlanEntry& entry : entries_)
    if (entry.id == key) return &entry;
  return nullptr;
}

// The iterator is an array index plus 1, which leaves 0 free to mean the end or an empty plan.
size_t FlightPlan::First() const {
  if (entries_.empty()) return 0;
  return reversed_ ? entries_.size() : 1;
}

// Returns the current entry and moves the iterator on in flight order; after the last entry it
// becomes 0, and the next call returns null.
PlanEntry* FlightPlan::Next(size_t& iterator) {
  if (iterator == 0 || iterator > entries_.size()) {
    iterator = 0;
    return nullptr;
  }
  PlanEntry* entry = &entries_[iterator - 1];
  if (reversed_)
    --iterator;
  else
    iterator = iterator == entries_.size() ? 0 : iterator + 1;
  return entry;
}

std::vector<size_t> FlightPlan::FlightOrder() const {
  std::vector<size_t> order(entries_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = reversed_ ? entries_.size() - 1 - i : i;
  return order;
}

// Looks the record up on first use and keeps a clone in the entry. A failed lookup is not
// remembered, so the next call tries again.
const NavRecord* FlightPlan::GetRecord(PlanEntry& entry) {
  if (!entry.record) {
    if (const NavRecord* found = resolver_.LookupRecord(entry.id)) entry.record = found->Clone();
  }
  return entry.record.get();
}

void FlightPlan::Append(std::string_view key) {
  entries_.emplace_back(std::string(key));
  EntriesChanged();
}

// When a key occurs twice, the first one in flight order is found.
size_t FlightPlan::FlightPositionOf(std::string_view key) const {
  std::vector<size_t> order = FlightOrder();
  for (size_t pos = 0; pos < order.size(); ++pos)
    if (entries_[order[pos]].id == key) return pos;
  return kNone;
}

void FlightPlan::Insert(std::string_view key) {
  if (cursorId.empty()) {
    Append(key);
    cursorId = key;
    return;
  }
  size_t pos = FlightPositionOf(cursorId);
  // A cursor that names no entry leaves the plan unchanged.
  if (pos == kNone) return;
  size_t cursorIndex = FlightOrder()[pos];
  // Reversed, the new entry takes the cursor's index and pushes the cursor up. With A B C flown C
  // B A and the cursor on B, inserting X gives A X B C, flown C B X A.
  size_t newIndex = reversed_ ? cursorIndex : cursorIndex + 1;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(newIndex), PlanEntry(std::string(key)));
  // The new entry sits right after the cursor in flight order; it and all after it are ahead.
  std::vector<size_t> order = FlightOrder();
  for (size_t p = pos + 1; p < order.size(); ++p) entries_[order[p]].state = PlanEntry::kAhead;
  cursorId = key;
  EntriesChanged();
}

void FlightPlan::Remove(std::string_view key) {
  size_t pos = FlightPositionOf(key);
  if (pos == kNone) return;
  size_t removed = FlightOrder()[pos];
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed));
  const size_t count = entries_.size();
  if (count == 0) {
    cursorId.clear();
  } else if (!reversed_) {
    // The next entry has slid into the freed index: removing B from A B C D puts the cursor on C,
    // and removing D puts it on the new last entry, C.
    cursorId = entries_[removed < count ? removed : count - 1].id;
  } else {
    cursorId = (removed >= 1 && removed <= count - 1) ? entries_[removed - 1].id : entries_[count - 1].id;
  }
  EntriesChanged();
}

void FlightPlan::SetReversed(bool reversed) {
  reversed_ = reversed;
  // Passed marks belong to the old direction, so the whole plan is ahead again.
  ResetStates();
  EntriesChanged();
}

void FlightPlan::ResetStates() {
  for (PlanEntry& entry : entries_) entry.state = PlanEntry::kAhead;
}

bool FlightPlan::ResolveAll(const std::vector<size_t>& order) {
  for (size_t index : order)
    if (!GetRecord(entries_[index])) return false;
  return true;
}

void FlightPlan::HoldAutoSequence() {
  legFromHere = true;
  // The hold starts just when sequencing was on, so a plan the pilot sequences by hand is not
  // switched to automatic later. A second selection during the hold does not restart the count.
  if (autoSequence) {
    autoSequence = false;
    autoSequenceHold = kManualSelectionHold;
  }
}

bool FlightPlan::SetActiveById(std::string_view key) {
  std::vector<size_t> order = FlightOrder();
  // Resolving everything before any state is written means a missing record leaves the states as
  // they were, and the loops below can use each record without a null check.
  if (!ResolveAll(order)) return false;
  size_t match = kNone;
  for (size_t pos = 0; pos < order.size() && match == kNone; ++pos)
    if (key == entries_[order[pos]].record->GetKey()) match = pos;
  if (match == kNone) return false;
  for (size_t pos = 0; pos < order.size(); ++pos)
    entries_[order[pos]].state = pos < match ? PlanEntry::kPassed : PlanEntry::kAhead;
  HoldAutoSequence();
  return true;
}

bool FlightPlan::SetActiveByPosition(int direction, const GeoPoint& position) {
  std::vector<size_t> order = FlightOrder();
  if (!ResolveAll(order)) return false;
  size_t match = kNone;
  for (size_t pos = 0; pos < order.size() && match == kNone; ++pos)
    if (SamePlace(entries_[order[pos]].record->position, position)) match = pos;
  if (match == kNone) return false;
  for (size_t pos = 0; pos < order.size(); ++pos) {
    PlanEntry& entry = entries_[order[pos]];
    if (pos < match) entry.state = PlanEntry::kPassed;
    else if (pos > match) entry.state = PlanEntry::kAhead;
  }
  PlanEntry& matched = entries_[order[match]];
  // With the match at position 2, direction -1 makes position 1 the first one ahead, so the leg
  // leads to the match; otherwise position 2 is passed and the leg starts there.
  if (direction == -1) {
    matched.state = PlanEntry::kAhead;
    if (match > 0) entries_[order[match - 1]].state = PlanEntry::kAhead;
  } else if (match + 1 < order.size()) {
    matched.state = PlanEntry::kPassed;
  }
  HoldAutoSequence();
  return true;
}

std::pair<GeoPoint, GeoPoint> FlightPlan::GetLeg(size_t arrayIndex) {
  // Legs follow array order, whatever the flight direction; the last entry starts no leg and gives
  // two empty points.
  if (arrayIndex + 1 >= entries_.size()) return {GeoPoint(), GeoPoint()};
  const NavRecord* from = GetRecord(entries_[arrayIndex]);
  const NavRecord* to = GetRecord(entries_[arrayIndex + 1]);
  return {from ? from->position : GeoPoint(), to ? to->position : GeoPoint()};
}

void FlightPlan::SetAutoSequence(bool on) {
  autoSequence = on;
  legFromHere = false;
  // Clearing the hold keeps a pending countdown from switching sequencing back on after the pilot
  // turned it off.
  autoSequenceHold = 0;
}

void FlightPlan::StepAutoSequenceHold() {
  if (autoSequenceHold <= 0) return;
  if (--autoSequenceHold == 0) autoSequence = true;
}

void FlightPlan::EntriesChanged() {
  if (onEntriesChanged_) onEntriesChanged_();
}

}  // namespace kestra
