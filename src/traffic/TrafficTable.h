#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "traffic/TrafficFeed.h"
#include "traffic/TrafficPicture.h"
#include "traffic/TrafficReport.h"

namespace kestra {

// Every target heard, by who it is, with its latest report; and the ownship as the GDL 90 box
// names it, whose address is never shown as traffic. Main thread: the tick applies what the
// feed brought and asks for the picture of this tick.
class TrafficTable {
 public:
  static constexpr Tick kFadeMs = 10000;  // a target unheard this long fades
  static constexpr Tick kGoneMs = 20000;  // and goes
  // Only a report this fresh keeps an alert up: the alert clears itself when the box falls silent.
  static constexpr Tick kAlertFreshMs = 5000;
  // A hostile or broken stream cannot grow the table beyond this; the longest unheard go first.
  static constexpr size_t kMaxTargets = 500;
  // A distance shrinking by more than this from one tick to the next is closing.
  static constexpr double kClosingStepNm = 0.005;

  void Apply(const TrafficMessage& message, Tick now);
  void Apply(const TrafficReport& report, Tick now);
  void Apply(const OwnshipReport& ownship, Tick now);
  void ApplyAll(const std::vector<TrafficMessage>& messages, Tick now);

  // Drops the targets unheard for kGoneMs, then places and classifies the rest around the
  // ownship. Remembers each target's distance, so that the next picture knows whether it closes.
  TrafficPicture Picture(const OwnshipState& own, const TrafficFilter& filter, Tick now);

  size_t Size() const { return entries_.size(); }
  // The ownship report of the box, while it is fresh.
  std::optional<OwnshipReport> Ownship(Tick now) const;
  void Clear();

 private:
  struct Entry {
    TrafficReport report;
    Tick heard = 0;
    double previousDistanceNm = kNoDistance;
  };

  bool IsOwnship(const TrafficId& id) const;
  bool AlarmShownElsewhere(const TrafficReport& alarm, Tick now) const;
  void DropOldest();
  TrafficTarget Place(Entry& entry, const OwnshipState& own, Tick now) const;
  int AltitudeBasis(const OwnshipState& own, Tick now) const;

  std::map<TrafficId, Entry> entries_;
  std::optional<OwnshipReport> ownship_;
  Tick ownshipHeard_ = 0;
};

}  // namespace kestra
