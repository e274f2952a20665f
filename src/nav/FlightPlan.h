#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geodesy.h"
#include "nav/RecordService.h"

namespace kestra {

// One waypoint of the plan.
struct PlanEntry {
  enum State : uint8_t { kAhead = 1, kPassed = 2, kSkipped = 3 };
  static constexpr int kNotScored = std::numeric_limits<int>::max();

  explicit PlanEntry(std::string key) : id(std::move(key)) {}

  std::string id;
  uint8_t state = kAhead;
  std::unique_ptr<NavRecord> record;  // resolved on first use
  int score = 0;
  int altitude = kNoAltitude;  // feet
};

// The active flight plan: waypoints by record key, flown in array order or reversed, edited
// at a cursor. The document guards every access with its plan lock; the plan locks nothing.
class FlightPlan {
 public:
  FlightPlan(RecordService& resolver, bool autoSequence);

  size_t Count() const { return entries_.size(); }
  PlanEntry& EntryAt(size_t arrayIndex) { return entries_[arrayIndex]; }
  const PlanEntry& EntryAt(size_t arrayIndex) const { return entries_[arrayIndex]; }
  // The first entry in array order with exactly this key.
  PlanEntry* Find(std::string_view key);

  // Flight-order walk: First() gives an iterator (0 for an empty plan); Next() returns the
  // entry it stands on and advances it, to 0 after the last entry.
  size_t First() const;
  PlanEntry* Next(size_t& iterator);
  // Array indices in flight order.
  std::vector<size_t> FlightOrder() const;

  // The entry's record, resolved and copied on first use; null when unknown.
  const NavRecord* GetRecord(PlanEntry& entry);

  void Append(std::string_view key);
  // After the cursor entry in flight order (or appended when there is no cursor yet); the new
  // entry becomes the cursor, it and the entries after it are ahead again.
  void Insert(std::string_view key);
  void Remove(std::string_view key);
  void SetReversed(bool reversed);
  void ResetStates();
  bool SetActiveById(std::string_view key);
  bool SetActiveByPosition(int direction, const GeoPoint& position);
  // Positions of the records at arrayIndex and arrayIndex + 1 (empty points past the end).
  std::pair<GeoPoint, GeoPoint> GetLeg(size_t arrayIndex);
  void SetAutoSequence(bool on);
  // One sequencing step of the pause after a manual selection: scoring comes back after 15.
  void StepAutoSequenceHold();

  // Called after every change of the entries (the map drops its cached leg geometry).
  void SetOnEntriesChanged(std::function<void()> callback) { onEntriesChanged_ = std::move(callback); }

  std::string cursorId;
  bool autoSequence;
  bool legFromHere = false;
  std::string activeId;
  int autoSequenceHold = 0;
  bool reversed() const { return reversed_; }

 private:
  // Flight-order position of the first entry with this key, or npos.
  size_t FlightPositionOf(std::string_view key) const;
  // Resolves every entry in flight order; false when one has no record.
  bool ResolveAll(const std::vector<size_t>& order);
  void HoldAutoSequence();
  void EntriesChanged();

  RecordService& resolver_;
  std::vector<PlanEntry> entries_;
  bool reversed_ = false;
  std::function<void()> onEntriesChanged_;
};

}  // namespace kestra
